// The input script format: what each kind of line means, and the message a bad line gets.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

namespace cb {
namespace {

using Kind = InputEvent::Kind;

// Parses script text into a list of timed events, then checks either their fields or the
// InputScriptError that a bad line throws. A later test hands the parsed list to ScriptedInput,
// which feeds an Input service ahead of each frame and says when the run should end. Parsing keeps
// events in file order and remembers each one's line.
TEST(InputScriptParse, GoodLines) {
  const auto events = ParseInputScript(
      "# a comment line\n"
      "\n"
      "frame 10 press 270 480\n"
      "frame 12 move 300.5 -4   # trailing comment\n"
      "frame 20 release\n"
      "\tframe 21  release 1e2 5\r\n"
      "frame 30 key E\n"
      "at 1.5 keydown escape\n"
      "at 0 keyup F11\n"
      "frame 40 stick -0.5 1\n"
      "frame 41 focuslost",
      "s.txt");
  // Eleven lines less the comment and the blank one. It is an ASSERT because the checks below
  // index up to 8.
  ASSERT_EQ(events.size(), 9u);
  EXPECT_EQ(events[7].event.kind, Kind::StickMove);
  EXPECT_EQ(events[7].event.position, Vec2(-0.5f, 1));
  EXPECT_EQ(events[8].event.kind, Kind::FocusLost);

  EXPECT_FALSE(events[0].bySeconds);
  EXPECT_EQ(events[0].frame, 10);
  EXPECT_EQ(events[0].event.kind, Kind::PointerPress);
  EXPECT_EQ(events[0].event.position, Vec2(270, 480));
  EXPECT_EQ(events[0].line, 3);

  EXPECT_EQ(events[1].event.kind, Kind::PointerMove);
  EXPECT_EQ(events[1].event.position, Vec2(300.5f, -4));

  EXPECT_EQ(events[2].event.kind, Kind::PointerRelease);
  // A release without coordinates is only marked here; its place is not known until the script
  // runs.
  EXPECT_TRUE(events[2].releaseWherePointerIs);
  EXPECT_FALSE(events[3].releaseWherePointerIs);
  EXPECT_EQ(events[3].event.position, Vec2(100, 5));

  EXPECT_EQ(events[4].event.kind, Kind::KeyPress);
  EXPECT_EQ(events[4].event.key, Key::E);
  // key stands for a press and a later release in a single event, while keydown leaves the release
  // to a line of its own.
  EXPECT_TRUE(events[4].keyTap);

  EXPECT_TRUE(events[5].bySeconds);
  EXPECT_DOUBLE_EQ(events[5].seconds, 1.5);
  EXPECT_EQ(events[5].event.key, Key::Escape);
  EXPECT_FALSE(events[5].keyTap);

  EXPECT_EQ(events[6].event.kind, Kind::KeyRelease);
  EXPECT_EQ(events[6].event.key, Key::F11);
  // Still seventh although its time, 0 s, is earlier than the 1.5 s before it: the parser does not
  // sort by time.
  EXPECT_EQ(events[6].line, 9);
}

TEST(InputScriptParse, BadLinesNameFileLineAndFix) {
  struct Case {
    const char* text;
    const char* expected;  // part of the message after "bad.txt:<line>: "
  };
  const Case cases[] = {
      {"frame 0 press 1 2", "frame number of 1 or more"},
      {"frame -3 press 1 2", "frame number of 1 or more"},
      {"frame 2.5 press 1 2", "frame number of 1 or more"},
      {"frame press 1 2", "frame number of 1 or more"},
      {"at -1 key E", "seconds of 0 or more"},
      {"at soon key E", "seconds of 0 or more"},
      {"at nan key E", "seconds of 0 or more"},
      {"tick 3 press 1 2", "starts with 'frame N' or 'at SECONDS', not 'tick'"},
      {"frame 3", "missing action"},
      {"frame 3 tap 1 2", "unknown action 'tap'"},
      {"frame 3 press 1", "'press X Y'"},
      {"frame 3 press 1 2 3", "'press X Y'"},
      {"frame 3 move x 2", "'move X Y'"},
      {"frame 3 press inf 2", "'press X Y'"},
      {"frame 3 release 4", "'release X Y'"},
      {"frame 3 key", "one key name"},
      {"frame 3 key E R", "one key name"},
      {"frame 3 keydown Shift", "unknown key 'Shift'"},
      // Finite as the double read, infinite as the float a position is.
      {"frame 3 press 1e39 2", "the position 1e39 2 is out of range"},
      {"frame 3 move 5 -1e39", "the position 5 -1e39 is out of range"},
      {"at 1 time 0.02", "'time' is timed by 'frame N', not by seconds"},
      {"frame 2 time 0", "'time' takes the frame's length in seconds, above 0 and at most 1"},
      {"frame 2 time 5", "at most 1"},
      {"frame 2 quit now", "'quit' takes nothing after it"},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("# header\n") + c.text + "\n";
    try {
      ParseInputScript(text, "bad.txt");
      // Reached only if nothing was thrown. It records a failure and lets the remaining cases run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const InputScriptError& e) {
      const std::string message = e.what();
      // Searching backwards from position 0 can match only at the start, so this is a starts-with
      // test.
      EXPECT_EQ(message.rfind("bad.txt:2: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << c.text << " -> " << message;
    }
  }
}

// What a recording adds: frame lengths that hold from their frame on, and the frame the run
// ends before.
TEST(InputScriptParse, FrameTimesHoldUntilTheNextAndQuitEndsBeforeItsFrame) {
  // The lines are deliberately out of frame order: the times for 3 and 1 are swapped, and quit
  // comes before the key of frame 4.
  ScriptedInput script(ParseInputScript("frame 3 time 0.02\nframe 1 time 0.0125\nframe 5 quit\nframe 4 key E\n", "r.txt"));
  EXPECT_EQ(script.FrameTime(1), 0.0125f);
  // Frame 2 has no line of its own and keeps the length set at frame 1.
  EXPECT_EQ(script.FrameTime(2), 0.0125f);
  EXPECT_EQ(script.FrameTime(3), 0.02f);
  EXPECT_EQ(script.FrameTime(400), 0.02f);
  // Before the first time line there is no length to report, so the result is empty.
  EXPECT_FALSE(ScriptedInput(ParseInputScript("frame 2 time 0.02\n", "r.txt")).FrameTime(1));
  Scene scene;
  Input& input = scene.Service<Input>();
  int frames = 0;
  // Quit is asked before each Feed. It turns true once frame 4 has been fed, so frame 5 never runs
  // and the count ends at 4.
  for (long long f = 1; !script.QuitRequested(); ++f, ++frames) {
    script.Feed(input, {f, f * 0.02, 0.02f});
    scene.RunFrame(0.02f);
    if (f == 4) EXPECT_TRUE(input.KeyDown(Key::E)) << "the quit does not swallow the events before it";
  }
  EXPECT_EQ(frames, 4);
}

TEST(InputScriptParse, AMissingFileOrAFolderIsNamed) {
  // The paths are relative: run from another directory, the folder case would not find its folder.
  const std::pair<const char*, const char*> cases[] = {
      {"tests/fixtures/no-such-script.txt", "no such file"},
      {"tests/fixtures", "it is a folder"},  // would read as an empty script
  };
  for (const auto& [path, reason] : cases) {
    try {
      ScriptedInput::FromFile(path);
      ADD_FAILURE() << path << " was accepted";
    } catch (const InputScriptError& e) {
      // The message must hold the path directly followed by the reason, so neither alone is
      // enough.
      EXPECT_NE(std::string(e.what()).find(std::string(path) + ": " + reason), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace cb
