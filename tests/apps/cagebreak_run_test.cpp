// The executables as a player, a script or a test bot runs them: exit codes and messages,
// byte-identical dumps for the same seed, and a clean quit with a save on SIGTERM and SIGINT.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/prefs_store.h"
#include "tests/apps/child_process.h"
#include "tests/engine/store/temp_folder.h"

namespace cb {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

using testing::Child;
using testing::FileText;
using testing::Result;
using testing::RunChild;
using testing::Start;
using testing::Wait;

// Counts newline characters, so a message of one line gives 1 only if it ends with a newline.
int Lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// gtest builds a new fixture for each test. Within one test, runs that pass Save() share one save
// folder, so a later run starts with what an earlier one stored.
struct AppRun : ::testing::Test {
  testing::TempFolder temp;
  std::string Save() const { return (temp.path() / "saves").string(); }
};

TEST_F(AppRun, HelpVersionAndBadCommandLines) {
  Result help = RunChild(CAGEBREAK_EXE, {"--help"}, temp.path());
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--dump-scene FILE"), std::string::npos) << help.out;
  EXPECT_EQ(help.err, "");

  Result version = RunChild(CAGEBREAK_EXE, {"--version"}, temp.path());
  EXPECT_EQ(version.exitCode, 0);
  // rfind from position 0 can match only at the very start, which makes this a prefix check.
  EXPECT_EQ(version.out.rfind("cagebreak ", 0), 0u) << version.out;

  // An unknown option, two limits on the run's length, a seed that is not a number, and two
  // sources of input at once. Each is refused before anything is printed to stdout, with exit code
  // 2 and a single line that points to the help.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--headless", "--frobnicate"}, {"--frames", "3", "--seconds", "1"}, {"--seed", "x"},
        {"--autoplay", "--input", "taps.txt"}}) {
    Result r = RunChild(CAGEBREAK_EXE, bad, temp.path());
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("cagebreak --help"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(AppRun, ShippedSceneDumpsAreByteIdenticalForTheSameSeed) {
  std::vector<std::string> dumps;
  // The two runs differ only in the dump's name. The second finds the save folder the first has
  // already used, and its dump must match all the same.
  for (const char* name : {"a.json", "b.json"}) {
    const fs::path dump = temp.path() / name;
    Result r = RunChild(CAGEBREAK_EXE,
                   {"--headless", "--seed", "7", "--frames", "300", "--save-dir", Save(), "--dump-scene", dump.string()},
                   temp.path());
    // Stops the test here, because FileText gives an empty string for a file that does not exist,
    // and two missing dumps would compare as equal.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    dumps.push_back(FileText(dump));
  }
  EXPECT_NE(dumps[0].find("\"ChapterStartWall\""), std::string::npos) << "the shipped scene was played";
  EXPECT_EQ(dumps[0], dumps[1]);
}

TEST_F(AppRun, RandomWalkersWithScriptedInputRepeatPerSeed) {
  auto dumpFor = [&](const char* seed, const char* name) {
    const fs::path dump = temp.path() / name;
    Result r = RunChild(TEST_GAME_EXE,
                   {"--headless", "--scene", "tests/fixtures/app/wanderers.json", "--input", "tests/fixtures/app/taps.txt",
                    "--seed", seed, "--seconds", "4", "--save-dir", Save(), "--dump-scene", dump.string()},
                   temp.path());
    // EXPECT and not ASSERT: a failed ASSERT returns without a value, which does not compile in a
    // lambda that returns a string.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return FileText(dump);
  };
  const std::string first = dumpFor("7", "a.json");
  // The two comparisons need each other: a program that ignored its seed would pass this one and
  // fail the next.
  EXPECT_EQ(first, dumpFor("7", "b.json"));
  EXPECT_NE(first, dumpFor("8", "c.json")) << "the seed reaches the scene's random numbers";
  EXPECT_NE(first.find("\"presses\": 2"), std::string::npos) << first;
  EXPECT_NE(first.find("\"slowMotionKeys\": 1"), std::string::npos) << first;
  EXPECT_NE(first.find("\"steps\": 240"), std::string::npos) << "4 s of run time are 240 frames, slow motion or not";
}

TEST_F(AppRun, TheBotPlaysTheShippedSceneAndTheEventLogIsWrittenOrItsFolderNamed) {
  const fs::path log = temp.path() / "events.jsonl";
  Result r = RunChild(CAGEBREAK_EXE,
                      {"--headless", "--autoplay", "--events", log.string(), "--frames", "120", "--save-dir", Save()},
                      temp.path());
  // Only the exit: once the bot starts a level, the scene's own authoring notices may print.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::exists(log)) << "the log is opened before the scene loads";

  // The log's parent folder does not exist, so opening it fails. The command line itself is valid,
  // hence exit code 1 and not the 2 of a refused one.
  const fs::path nowhere = temp.path() / "no-such-folder" / "events.jsonl";
  Result bad = RunChild(CAGEBREAK_EXE, {"--headless", "--events", nowhere.string(), "--frames", "1", "--save-dir", Save()},
                        temp.path());
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(Lines(bad.err), 1) << bad.err;
  EXPECT_NE(bad.err.find(nowhere.string()), std::string::npos) << bad.err;

  Result noBot = RunChild(TEST_GAME_EXE, {"--headless", "--autoplay", "--frames", "1", "--save-dir", Save()}, temp.path());
  EXPECT_EQ(noBot.exitCode, 2) << "a program without a bot refuses --autoplay";
  EXPECT_NE(noBot.err.find("--autoplay"), std::string::npos) << noBot.err;
}

TEST_F(AppRun, ABadSceneFileOrAMissingAssetGivesOneMessageAndExitCodeOne) {
  // Each scene is paired with text its one error line must contain: the syntax error has to give
  // its line number, 3, and the missing asset is named by its own path, not just by the scene's.
  const std::pair<const char*, const char*> cases[] = {
      {"tests/fixtures/app/bad_syntax.json", "bad_syntax.json:3:"},
      {"tests/fixtures/app/missing_asset.json", "materials/no-such-material.json"},
      {"tests/fixtures/app/no_such_scene.json", "no_such_scene.json"},
  };
  for (const auto& [scene, expected] : cases) {
    Result r = RunChild(CAGEBREAK_EXE, {"--headless", "--scene", scene, "--save-dir", Save()}, temp.path());
    EXPECT_EQ(r.exitCode, 1) << scene;
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
  }
}

TEST_F(AppRun, AnUnwritableSaveFolderIsNamed) {
  // The temporary folder is private to root; nobody must be able to reach the save folder.
  fs::permissions(temp.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  const fs::path saves = temp.path() / "read-only";
  fs::create_directory(saves);
  // Everyone may read and enter the folder but not write to it. Root ignores these bits, which is
  // why the run below asks for nobody; a test not run as root keeps its own user, whom the bits do
  // stop.
  fs::permissions(saves, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const fs::path logs = temp.path() / "logs";
  fs::create_directory(logs);
  fs::permissions(logs, fs::perms::all);
  Result r = RunChild(CAGEBREAK_EXE, {"--headless", "--frames", "1", "--save-dir", saves.string()}, logs, true);
  // Restored ahead of the ASSERT, which could return early and leave the folder read-only.
  fs::permissions(saves, fs::perms::owner_all);
  // 126 is what the child started by Start exits with when it cannot change its user; the run
  // would then tell nothing about the save folder.
  ASSERT_NE(r.exitCode, 126) << "could not run as nobody";
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(Lines(r.err), 1) << r.err;
  EXPECT_NE(r.err.find(saves.string()), std::string::npos) << r.err;
}

TEST_F(AppRun, WithoutHeadlessTheGameDrawsInAWindowAndScreenshotsIt_Offscreen) {
  // The child inherits this process's environment through execv, so variables are set here and
  // have to be put back before the test ends.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Under the sanitizers: Mesa's driver is unloaded before LeakSanitizer looks, leaving
  // symbol-less blocks it keeps for the whole process; leak checks stay on everywhere else.
  const char* asan = getenv("ASAN_OPTIONS");
  // Copied because setenv may invalidate the pointer getenv returned; the copy also serves to
  // restore the old value at the end.
  const std::string asanBefore = asan ? asan : "";
  // Appended last so that it overrides an earlier detect_leaks, while the other options stay in
  // force.
  setenv("ASAN_OPTIONS", (asanBefore + ":detect_leaks=0").c_str(), 1);
  const fs::path shot = temp.path() / "shot.png";
  Result r = RunChild(CAGEBREAK_EXE, {"--frames", "3", "--save-dir", Save(), "--screenshot", shot.string()},
                      temp.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string png = FileText(shot);
  // The reads below reach byte 23, the last of the height, so a shorter file must end the test
  // here.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // Width and height, big-endian, in the IHDR chunk: the portrait 540 x 960 window.
  auto be32 = [&](size_t at) {
    // The casts keep a byte of 0x80 or more from turning negative where char is signed. The height
    // 960 is stored as 00 00 03 C0, which is 3 * 256 + 192; the width 540 as 00 00 02 1C, which is
    // 2 * 256 + 28.
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 540);
  EXPECT_EQ(be32(20), 960);

  // A screenshot that cannot be written is named and fails the run.
  const fs::path saves = temp.path() / "saves-full";
  // On Linux /dev/full can be opened, but writes to it fail as on a full disk, so this reaches the
  // error that comes from writing and not from opening.
  Result full = RunChild(CAGEBREAK_EXE, {"--frames", "3", "--save-dir", saves.string(), "--screenshot", "/dev/full"},
                         temp.path());
  EXPECT_EQ(full.exitCode, 1) << full.err;
  EXPECT_NE(full.err.find("cannot write the screenshot /dev/full: No space left on device"), std::string::npos)
      << full.err;
  // Later tests in this process would pass these values on to their own children. ASAN_OPTIONS
  // becomes unset again if it was unset before, not empty.
  unsetenv("SDL_VIDEODRIVER");
  if (asan) setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
  else unsetenv("ASAN_OPTIONS");
}

TEST_F(AppRun, AWindowThatCannotOpenIsReportedWithTheWayOut) {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  Result r = RunChild(CAGEBREAK_EXE, {"--frames", "1", "--save-dir", Save()}, temp.path());
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(Lines(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << r.err;
  // This conflict is found in the command line, so it gives 2, where the window that failed to
  // open above gave 1.
  Result both = RunChild(CAGEBREAK_EXE, {"--headless", "--screenshot", "x.png"}, temp.path());
  EXPECT_EQ(both.exitCode, 2);
  EXPECT_NE(both.err.find("drop --headless"), std::string::npos) << both.err;
}

// Waits until the run has opened its store (the signal handlers are installed before that).
bool WaitForStore(const fs::path& saves) {
  // 1000 tries 10 ms apart wait about 10 s before giving up.
  for (int i = 0; i < 1000; ++i) {
    if (fs::exists(saves / "prefs.sqlite")) return true;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return false;
}

TEST_F(AppRun, QuitSignalsEndTheRunThroughTheQuitCallbacksAndTheSave) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    // Each signal gets its own folder, such as saves-15 for SIGTERM. In a shared one, WaitForStore
    // would find the previous run's database and return before the new run was ready.
    const fs::path saves = temp.path() / ("saves-" + std::to_string(signal));
    // Neither --frames nor --seconds is given, so the command line sets no end to the run and the
    // signal has to.
    const Child game = Start(TEST_GAME_EXE,
                             {"--headless", "--scene", "tests/fixtures/app/wanderers.json", "--save-dir", saves.string()},
                             temp.path());
    ASSERT_TRUE(WaitForStore(saves));
    std::this_thread::sleep_for(milliseconds(100));
    kill(game.pid, signal);
    // A process killed by the signal itself would give -1000 minus its number, -1015 for SIGTERM,
    // so 0 shows that the run caught it and exited normally.
    EXPECT_EQ(Wait(game), 0) << strsignal(signal) << ": " << FileText(game.err);
    EXPECT_EQ(FileText(game.err), "");
    // Opened only after Wait has returned, when the child can no longer be writing to the store.
    EXPECT_TRUE(PrefsStore::Open(saves).HasKey("quitFrame")) << "the quit callback's value was saved";
  }

  const fs::path saves = temp.path() / "saves-shipped";
  const Child shipped = Start(CAGEBREAK_EXE, {"--headless", "--save-dir", saves.string()}, temp.path());
  ASSERT_TRUE(WaitForStore(saves));
  // Sent without the pause used above, so the signal may arrive while the game is still starting
  // up.
  kill(shipped.pid, SIGTERM);
  EXPECT_EQ(Wait(shipped), 0) << FileText(shipped.err);
}

}  // namespace
}  // namespace cb
