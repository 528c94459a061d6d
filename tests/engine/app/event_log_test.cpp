// The event log: one JSON object a line, frame and time first, fields in the order given.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/app/event_log.h"
#include "engine/core/scene.h"
#include "tests/engine/store/temp_folder.h"

namespace cb {
namespace {

TEST(EventLog, WritesOneLinePerEventWithFrameTimeAndTypedFields) {
  testing::TempFolder temp;
  Scene scene;
  EventLog& log = scene.Service<EventLog>();
  log.Write("before_open", {{"ignored", true}});  // nothing to write to yet: dropped
  EXPECT_FALSE(log.open());
  log.Open(temp.path() / "e.jsonl");
  scene.RunFrame(0.25f);
  scene.RunFrame(0.25f);
  log.Write("fighter_died", {{"kind", std::string_view("Enemy")}, {"position", Vec3{1, 0.5f, -2}}});
  log.Write("level_started", {{"level", 3LL}, {"fast", false}, {"ratio", 0.5}});
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "e.jsonl")) << "in place only when whole";
  log.Close();
  std::ifstream in(temp.path() / "e.jsonl");
  std::string a, b, rest;
  std::getline(in, a);
  std::getline(in, b);
  EXPECT_FALSE(std::getline(in, rest));
  EXPECT_EQ(a, R"({"frame":2,"t":0.5,"event":"fighter_died","kind":"Enemy","position":[1.0,0.5,-2.0]})");
  EXPECT_EQ(b, R"({"frame":2,"t":0.5,"event":"level_started","level":3,"fast":false,"ratio":0.5})");
}

TEST(EventLog, AListenerGetsEveryLineWithOrWithoutAFile) {
  testing::TempFolder temp;
  Scene scene;
  EventLog& log = scene.Service<EventLog>();
  std::vector<std::string> heard;
  log.SetListener([&heard](const std::string& line) { heard.push_back(line); });
  log.Write("coin_collected", {{"value", 2LL}});
  log.Open(temp.path() / "e.jsonl");
  log.Write("level_won", {});
  log.Close();
  std::ifstream in(temp.path() / "e.jsonl");
  std::string written;
  std::getline(in, written);
  EXPECT_EQ(heard, (std::vector<std::string>{R"({"frame":0,"t":0.0,"event":"coin_collected","value":2})",
                                             R"({"frame":0,"t":0.0,"event":"level_won"})"}));
  EXPECT_EQ(written, heard[1]);  // the file has only what came after it opened
}

TEST(EventLog, AnUnwritablePathIsNamed) {
  testing::TempFolder temp;
  Scene scene;
  const auto path = temp.path() / "missing" / "e.jsonl";
  try {
    scene.Service<EventLog>().Open(path);
    ADD_FAILURE() << "opened";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
  }
  EXPECT_FALSE(scene.Service<EventLog>().open());
}

// A full disk: the lines that could not be written make Close fail naming the file, and
// the file that was there before is left as it was.
TEST(EventLog, AFailedWriteIsReportedAtCloseAndLeavesTheOldFileAlone) {
  testing::TempFolder temp;
  const auto path = temp.path() / "e.jsonl";
  { std::ofstream(path) << "before\n"; }
  {
    Scene scene;
    EventLog& log = scene.Service<EventLog>();
    log.Open("/dev/full");
    log.Write("coin_collected", {});
    try {
      log.Close();
      ADD_FAILURE() << "a lost line was not reported";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("cannot write the event log /dev/full: No space left on device"),
                std::string::npos)
          << e.what();
    }
    log.Open(path);
    log.Write("coin_collected", {});
  }  // the scene goes without Close: the log is put in place all the same
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  EXPECT_NE(line.find("coin_collected"), std::string::npos) << line;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1) << "no temporary file left";
}

}  // namespace
}  // namespace cb
