// --record and the state hash: a run in real time (frames of uneven length, as a window gives
// them, from a staged clock) with the bot playing the shipped game is recorded, then replayed
// headless from the recording alone, and both event logs match line for line, state hashes
// and frame times included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/main_loop.h"
#include "engine/app/register_engine.h"
#include "engine/app/run_app.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/store/clock.h"
#include "game/flow/state_hash_log.h"
#include "game/player/autoplay_bot.h"
#include "game/register.h"
#include "tests/engine/store/temp_folder.h"

namespace cagebreak {
namespace {

namespace fs = std::filesystem;

// A wall clock whose frames last 12 to 30 ms, with a stall of half a second now and then
// (the loop cuts it to its longest frame). Sleeping moves it to the time asked for.
class StagedClock final : public cb::FrameClock {
 public:
  double Now() const override {
    static constexpr double kSteps[] = {0.012, 0.0167, 0.021, 0.0167, 0.03, 0.0143, 0.5, 0.0167, 0.019};
    now_ += kSteps[calls_++ % std::size(kSteps)];
    return now_;
  }
  void SleepUntil(double seconds) override { now_ = std::max(now_, seconds); }

 private:
  mutable double now_ = 100;
  mutable size_t calls_ = 0;
};

std::vector<std::string> Lines(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

int RunTheGame(const cb::AppConfig& config, cb::FrameClock* realTime, std::ostream& errors) {
  cb::AppHooks hooks;
  hooks.registerTypes = [](cb::TypeRegistry& types) {
    cb::RegisterEngineTypes(types);
    RegisterGameTypes(types);
  };
  hooks.registerAssets = [](cb::AssetLibrary& assets, const cb::TypeRegistry& types) {
    cb::RegisterEngineAssets(assets, types);
  };
  hooks.prepareScene = [](cb::Scene& scene, const cb::AppConfig&) {
    scene.Service<cb::AudioSystem>().UseSilentOutput();
    scene.Service<StateHashLog>();
  };
  hooks.makeAutoplay = [](cb::Scene& scene) -> std::unique_ptr<cb::InputSource> {
    return std::make_unique<AutoplayBot>(scene);
  };
  cb::FixedClock clock{cb::Instant{std::chrono::seconds(1700000000)}};
  cb::RunEnvironment env;
  env.assetRoot = fs::path(CAGEBREAK_SOURCE_DIR) / "assets";
  env.clock = &clock;
  env.errors = &errors;
  env.realTimeClock = realTime;
  return cb::RunGame(config, hooks, env);
}

TEST(RecordReplay, ARealTimeRunWithTheBotReplaysHeadlessToTheSameEventsAndHashes) {
  cb::testing::TempFolder temp;
  std::ostringstream errors;
  StagedClock wall;
  cb::AppConfig recorded;
  recorded.headless = true;  // no window; the staged clock gives the frames a window would
  recorded.seed = 3;
  recorded.frames = 900;
  recorded.autoplay = true;
  recorded.saveDir = temp.path() / "saves-recorded";
  recorded.events = temp.path() / "recorded.jsonl";
  recorded.record = temp.path() / "run.txt";
  ASSERT_EQ(RunTheGame(recorded, &wall, errors), 0) << errors.str();

  cb::AppConfig replayed;
  replayed.headless = true;
  replayed.seed = 3;
  replayed.input = recorded.record;  // its last line ends the run where the recorded one ended
  replayed.saveDir = temp.path() / "saves-replayed";
  replayed.events = temp.path() / "replayed.jsonl";
  ASSERT_EQ(RunTheGame(replayed, nullptr, errors), 0) << errors.str();

  const std::vector<std::string> script = Lines(*recorded.record);
  int frameTimes = 0, pointer = 0;
  for (const std::string& line : script) {
    frameTimes += line.find(" time ") != std::string::npos;
    pointer += line.find(" press ") != std::string::npos || line.find(" move ") != std::string::npos;
  }
  EXPECT_GT(frameTimes, 100) << "the frames were of uneven length";
  EXPECT_GT(pointer, 0) << "the bot touched the screen";
  EXPECT_EQ(script.back(), "frame 901 quit");

  const std::vector<std::string> a = Lines(*recorded.events), b = Lines(*replayed.events);
  int hashes = 0;
  for (const std::string& line : a) hashes += line.find("\"event\":\"state_hash\"") != std::string::npos;
  EXPECT_GE(hashes, 14) << "a hash each second of about 15 s of game";
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "line " << i + 1;
}

}  // namespace
}  // namespace cagebreak
