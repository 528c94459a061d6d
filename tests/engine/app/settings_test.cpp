// The player's settings: kept across launches in their own folder, a bad file set aside
// (never lost) with one notice, and every change applied to the sound and the UI at once.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/run_app.h"
#include "engine/app/settings_service.h"
#include "engine/app/settings_store.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/store/clock.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/store/temp_folder.h"

namespace cb {
namespace {

namespace fs = std::filesystem;

// Sorted because directory_iterator returns entries in no fixed order. It throws when the folder
// is missing, so a test that lists a folder also proves that the folder was made.
std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename());
  std::sort(out.begin(), out.end());
  return out;
}

// The "cagebreak" subfolder does not exist at first, so Load has to cope with a missing folder and
// Save has to create it.
TEST(SettingsFile, RoundTripsEveryFieldAndStartsAtTheDefaults) {
  testing::TempFolder temp;
  std::vector<std::string> notices;
  SettingsFile file(temp.path() / "cagebreak", [&](const std::string& n) { notices.push_back(n); });
  EXPECT_EQ(file.Load(), Settings{}) << "no file yet";

  Settings s;
  s.masterVolume = 0.25f;
  s.effectsVolume = 0.5f;
  s.mute = true;
  s.showFrameRate = true;
  s.textSize = 1.5f;
  s.colourBlind = true;
  s.fullscreen = true;
  s.windowWidth = 800;
  s.windowHeight = 600;
  s.moveHintDone = true;
  file.Save(s);
  // Comparing the whole listing, not just looking for settings.json, makes a leftover temporary
  // show up as a second entry.
  EXPECT_EQ(FilesIn(temp.path() / "cagebreak"), std::vector<fs::path>{"settings.json"}) << "no temporary left";
  // A second SettingsFile does the reading, so the values must come from disk and not from
  // anything the first object still holds.
  EXPECT_EQ(SettingsFile(temp.path() / "cagebreak", {}).Load(), s);
  EXPECT_TRUE(notices.empty());
}

TEST(SettingsFile, AnUnreadableFileIsSetAsideOnceAndTheDefaultsUsed) {
  struct Case {
    const char* name;
    const char* text;
  };
  // Each case fails at a later stage: text that does not parse, valid JSON whose top level is an
  // array, then a proper object with a string where a bool belongs.
  const Case cases[] = {
      {"not JSON", "{\"masterVolume\": 0.5,"},
      {"not an object", "[1, 2]"},
      {"wrong kind of value", "{\"mute\": \"yes\"}"},
  };
  for (const Case& c : cases) {
    testing::TempFolder temp;
    // The unnamed stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(temp.path() / "settings.json") << c.text;
    std::vector<std::string> notices;
    SettingsFile file(temp.path(), [&](const std::string& n) { notices.push_back(n); });
    EXPECT_EQ(file.Load(), Settings{}) << c.name;
    ASSERT_EQ(notices.size(), 1u) << c.name;
    EXPECT_NE(notices[0].find((temp.path() / "settings.json").string()), std::string::npos) << notices[0];
    const std::vector<fs::path> files = FilesIn(temp.path());
    ASSERT_EQ(files.size(), 1u) << c.name;
    // rfind with position 0 can only match at the very start, so this is a prefix test; the rest
    // of the name is left open.
    EXPECT_EQ(files[0].string().rfind("settings-corrupt-", 0), 0u) << files[0];
    std::ifstream aside(temp.path() / files[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), c.text) << "kept as it was";
    // settings.json has been renamed away by now, so this second Load takes the no-file path:
    // defaults again, and the notice count stays at 1.
    EXPECT_EQ(file.Load(), Settings{}) << "nothing more to set aside";
    EXPECT_EQ(notices.size(), 1u) << c.name;
  }
}

// Values outside a range are clamped to its nearer end (volume 7 becomes 1, -1 becomes 0) and an
// unknown key is skipped, all without a notice. Only text or types that cannot be read cause the
// file to be set aside.
TEST(SettingsFile, OutOfRangeAndUnknownFieldsAreTamedNotRefused) {
  testing::TempFolder temp;
  std::ofstream(temp.path() / "settings.json")
      << R"({"masterVolume": 7, "effectsVolume": -1, "textSize": 100, "windowWidth": 5, "futureField": 1})";
  std::vector<std::string> notices;
  const Settings s = SettingsFile(temp.path(), [&](const std::string& n) { notices.push_back(n); }).Load();
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(s.masterVolume, 1.0f);
  EXPECT_EQ(s.effectsVolume, 0.0f);
  EXPECT_EQ(s.textSize, Settings::kTextSizeMax);
  EXPECT_EQ(s.windowWidth, Settings::kWindowMin);
  EXPECT_EQ(s.windowHeight, 960) << "a missing field keeps its default";
}

TEST(SettingsFile, AFolderThatCannotBeMadeKeepsTheRunGoingAndSaysSoOnce) {
  testing::TempFolder temp;
  // A regular file stands where a parent folder is needed, so creating the folder fails whatever
  // rights the user running the test has.
  std::ofstream(temp.path() / "a-file") << "x";
  std::vector<std::string> notices;
  SettingsFile file(temp.path() / "a-file" / "cagebreak", [&](const std::string& n) { notices.push_back(n); });
  file.Save(Settings{});
  // This save fails like the first, but the same SettingsFile object has already given its notice
  // and stays quiet.
  file.Save(Settings{});
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("--config-dir"), std::string::npos) << notices[0];
}

TEST(SettingsService, ChangesReachTheSoundAndTheTextsAndAreSavedAtOnce) {
  testing::TempFolder temp;
  SettingsFile file(temp.path(), {});
  Scene scene;
  SettingsService& service = scene.Service<SettingsService>();
  service.Attach(file);
  // Read after Attach, so the counts below measure Change alone, whatever Attach does to the
  // revision.
  const long long first = service.revision();

  Settings s = service.current();
  s.masterVolume = 0.5f;
  s.effectsVolume = 0.5f;
  s.textSize = 1.25f;
  service.Change(s);
  // The gain is the product of both volumes: 0.5 * 0.5 = 0.25. No frame has run, so Change itself
  // must pass it on.
  EXPECT_FLOAT_EQ(scene.Service<AudioSystem>().masterGain(), 0.25f);
  EXPECT_FLOAT_EQ(scene.Service<UISystem>().textScale, 1.25f);
  EXPECT_EQ(service.revision(), first + 1);
  EXPECT_EQ(SettingsFile(temp.path(), {}).Load(), s) << "saved with the change, not only at quit";

  // Both volumes stay at 0.5; mute alone has to bring the gain to exactly 0.
  s.mute = true;
  service.Change(s);
  EXPECT_EQ(scene.Service<AudioSystem>().masterGain(), 0.0f);
  service.Change(s);
  EXPECT_EQ(service.revision(), first + 2) << "the same settings again are no change";
}

TEST(SettingsInARun, ABadSettingsFileCostsOneLineAndTheRunGoesOn) {
  testing::TempFolder temp;
  fs::create_directories(temp.path() / "config");
  std::ofstream(temp.path() / "config" / "settings.json") << "garbage";
  AppConfig config;
  config.headless = true;
  config.scene = "tests/fixtures/app/empty.json";
  config.frames = 3;
  // Saves and settings both go to the temporary folder, which keeps the run away from the player's
  // real ones.
  config.saveDir = temp.path() / "saves";
  config.configDir = temp.path() / "config";
  std::ostringstream errors;
  FixedClock clock{Instant{std::chrono::seconds(1700000000)}};
  AppHooks hooks;
  hooks.registerTypes = [](TypeRegistry&) {};
  RunEnvironment env;
  env.assetRoot = fs::path(CAGEBREAK_SOURCE_DIR) / "assets";
  // The environment holds plain pointers to the clock and the error stream, so both must outlive
  // RunGame.
  env.clock = &clock;
  env.errors = &errors;
  EXPECT_EQ(RunGame(config, hooks, env), 0);
  const std::string text = errors.str();
  EXPECT_EQ(text.rfind("cagebreak: the settings file ", 0), 0u) << text;
  // Exactly one newline means the settings notice is the only line the whole run wrote to its
  // error stream.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  // The garbage is no longer in the way: whatever the run left under that name loads as the
  // defaults.
  EXPECT_EQ(SettingsFile(temp.path() / "config", {}).Load(), Settings{});
}

}  // namespace
}  // namespace cb
