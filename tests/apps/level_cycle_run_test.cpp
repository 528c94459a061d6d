// The level cycle through the real game binary, headless, with the default seed: the bot or a
// scripted thumb plays, and the run's event log and end-of-run scene dump say what happened.
// Scenes other than the shipped one are the shipped scene with another chapter list (and, where
// a case needs it, other tuning), written next to the run, so they follow the shipped content.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/apps/child_process.h"
#include "tests/engine/store/temp_folder.h"

namespace cb {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::FileText;
using testing::Result;
using testing::RunChild;

// The fighters' kind names of the player's enemies.
bool IsEnemyKind(std::string_view name) {
  for (std::string_view kind : {"Enemy", "CageGuardian", "EnemyMelee", "EnemyPeasant", "EnemyRocketLauncher", "Boss"})
    if (name == kind) return true;
  return false;
}

std::vector<json> Events(const fs::path& log) {
  std::vector<json> events;
  std::istringstream lines(FileText(log));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) events.push_back(json::parse(line));
  return events;
}

// The first event of that name at or after `from` (an index into `events`), or events.size().
size_t Next(const std::vector<json>& events, std::string_view name, size_t from = 0) {
  for (size_t i = from; i < events.size(); ++i)
    if (events[i]["event"] == name) return i;
  return events.size();
}

std::string Describe(const std::vector<json>& events) {
  std::string s;
  for (const json& e : events)
    if (e["event"] != "screen_switched") s += e.dump() + "\n";
  return s;
}

// An object of a dump by its path of names ("Chapter1Section1/PlayerSpawnPoint"), or null.
const json* Find(const json& dump, std::string_view path) {
  const json* list = &dump["objects"];
  const json* found = nullptr;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    found = nullptr;
    for (const json& o : *list)
      if (o["name"] == name) {
        found = &o;
        break;
      }
    if (!found) return nullptr;
    list = &(*found)["children"];
  }
  return found;
}

const json* Fields(const json& object, std::string_view type) {
  for (const json& c : object["components"])
    if (c["type"] == type) return &c["fields"];
  return nullptr;
}

// Living enemy fighters under `object`, by path: alive is a Character with health left.
void LivingEnemies(const json& object, const std::string& path, std::vector<std::string>& out) {
  const std::string here = path + "/" + object["name"].get<std::string>();
  if (IsEnemyKind(object["name"].get<std::string>()))
    if (const json* character = Fields(object, "Character"); character && (*character)["health"].get<float>() > 0)
      out.push_back(here);
  for (const json& child : object["children"]) LivingEnemies(child, here, out);
}

json ShippedScene() {
  return json::parse(FileText("assets/scenes/main.json"), nullptr, true, /*ignore_comments=*/true);
}

json& ComponentFields(json& scene, std::string_view objectName, std::string_view type) {
  for (json& o : scene["objects"])
    if (o.value("name", "") == objectName)
      for (json& c : o["components"])
        if (c["type"] == type) return c["fields"];
  ADD_FAILURE() << "the shipped scene has no " << objectName << " with a " << type;
  static json none;
  return none;
}

struct LevelCycleRun : ::testing::Test {
  testing::TempFolder temp;
  fs::path log = temp.path() / "events.jsonl";
  fs::path dump = temp.path() / "dump.json";

  // The shipped scene with chapters of the given shipped section templates (each level dressed
  // like the shipped first level) and the hub's tuning changed by `hub`.
  fs::path SceneWith(const std::vector<std::vector<std::string>>& chapters, const json& hub = json::object()) {
    json scene = ShippedScene();
    json& levels = ComponentFields(scene, "LevelManager", "LevelManager");
    const json dressing = levels["chapters"][0]["levels"][0];
    json list = json::array();
    for (const std::vector<std::string>& sections : chapters) {
      json chapter = {{"levels", json::array()}};
      for (const std::string& section : sections) {
        json level = dressing;
        level["levelController"] = "templates/levels/" + section + ".json";
        chapter["levels"].push_back(level);
      }
      list.push_back(chapter);
    }
    levels["chapters"] = list;
    ComponentFields(scene, "GameManagers", "GameManagers").update(hub);
    const fs::path path = temp.path() / "scene.json";
    std::ofstream(path) << scene.dump(1);
    return path;
  }

  // A headless run of `frames` frames with the event log and the dump; extra options after.
  std::vector<json> Run(int frames, std::vector<std::string> options) {
    std::error_code ignored;
    fs::remove_all(temp.path() / "saves", ignored);  // every run starts a fresh game
    std::vector<std::string> args{"--headless",         "--frames",     std::to_string(frames),
                                  "--save-dir",         (temp.path() / "saves").string(),
                                  "--events",           log.string(), "--dump-scene",
                                  dump.string()};
    args.insert(args.end(), options.begin(), options.end());
    const Result r = RunChild(CAGEBREAK_EXE, args, temp.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return Events(log);
  }

  json Dump() const { return json::parse(FileText(dump)); }

  fs::path Script(const std::string& text) const {
    const fs::path path = temp.path() / "input.txt";
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(LevelCycleRun, TheBotWinsTheFirstLevelOfTheShippedGameAndTheSecondStarts) {
  // The bot visits both counters of the base before it heads out.
  const std::vector<json> events = Run(1400, {"--autoplay"});
  const std::string all = Describe(events);

  const size_t first = Next(events, "level_started");
  ASSERT_LT(first, events.size()) << all;
  EXPECT_EQ(events[first]["chapter"], 0);
  EXPECT_EQ(events[first]["level"], 1);
  EXPECT_EQ(events[first]["how"], "first");

  const size_t won = Next(events, "level_won", first);
  ASSERT_LT(won, events.size()) << "the bot did not win level 1\n" << all;
  EXPECT_EQ(events[won]["level"], 1);
  int enemiesDown = 0, coins = 0;
  for (size_t i = first; i < won; ++i) {
    if (events[i]["event"] == "coin_collected") ++coins;
    if (events[i]["event"] != "fighter_died") continue;
    EXPECT_NE(events[i]["kind"], "Player") << all;
    if (IsEnemyKind(events[i]["kind"].get<std::string>())) ++enemiesDown;
  }
  EXPECT_GT(enemiesDown, 0) << all;
  EXPECT_GT(coins, 0) << "fallen enemies drop coins, and the bot walks over them\n" << all;

  const size_t second = Next(events, "level_started", won);
  ASSERT_LT(second, events.size()) << "level 2 did not start\n" << all;
  EXPECT_EQ(events[second]["chapter"], 0);
  EXPECT_EQ(events[second]["level"], 2);
  EXPECT_EQ(events[second]["how"], "next");
  EXPECT_EQ(Next(events, "level_lost"), events.size()) << all;
}

// A player who walks out of its base into the shipped first section and stands there, made
// fragile, seen and shot at from afar so that the section's shooters bring it down after it
// has shot one of them. The first run finds when the level was lost; the second, the same run up to there,
// taps Restart where the lose screen shows it and stops right after.
TEST_F(LevelCycleRun, RestartAfterALossPutsTheHealedPlayerAtTheSpawnPointWithTheDeadStillDead) {
  const fs::path scene = SceneWith({{"chapter1_section1"}}, {{"playerHealth", 30},
                                                              {"playerCurrentHealth", 30},
                                                              {"enemySpotRadius", 25},
                                                              {"enemySpotAngle", 180},
                                                              {"enemyBulletRange", 2.5},
                                                              // Shooters circle in close, where the player
                                                              // picks them off: they hit hard to win first.
                                                              {"enemyDamage", 15},
                                                              {"enemyCurrentDamage", 15}});
  // Tap Play (the start button sits 200 below the middle of the 540 x 960 screen), then hold
  // the stick up (away from the camera, into the field) for two seconds.
  const std::string walkOut =
      "frame 5 press 270 280\nframe 6 release\n"
      "at 0.5 press 270 211\nat 0.55 move 270 281\nat 2.5 release\n";
  const std::vector<json> lost = Run(700, {"--scene", scene.string(), "--input", Script(walkOut).string()});
  const std::string all = Describe(lost);
  const size_t end = Next(lost, "level_lost");
  ASSERT_LT(end, lost.size()) << "the standing player did not die\n" << all;
  EXPECT_EQ(lost[end]["level"], 1);
  const size_t shown = Next(lost, "screen_switched", end);
  ASSERT_LT(shown, lost.size()) << all;
  EXPECT_EQ(lost[shown]["screen"], "LoseScreen");
  std::vector<json> killed;
  for (size_t i = 0; i < end; ++i)
    if (lost[i]["event"] == "fighter_died" && IsEnemyKind(lost[i]["kind"].get<std::string>())) killed.push_back(lost[i]);
  ASSERT_FALSE(killed.empty()) << "the player should have shot an enemy before it fell\n" << all;

  const json atLoss = Dump();
  std::vector<std::string> survivors;
  for (const json& o : atLoss["objects"]) LivingEnemies(o, "", survivors);
  const json* restart = Find(atLoss, "UI/LoseScreen/RestartButton");
  ASSERT_NE(restart, nullptr);
  // The button is anchored at the screen's middle; headless, the screen is the 540 x 960
  // reference size, one canvas unit a pixel.
  const int x = 270 + static_cast<int>((*restart)["worldPosition"][0].get<float>());
  const int y = 480 + static_cast<int>((*restart)["worldPosition"][1].get<float>());
  const long long tapAt = lost[end]["frame"].get<long long>() + 15;  // the lose screen has faded in
  const std::string tap = "frame " + std::to_string(tapAt) + " press " + std::to_string(x) + " " + std::to_string(y) +
                          "\nframe " + std::to_string(tapAt + 1) + " release\n";
  const std::vector<json> restarted =
      Run(static_cast<int>(tapAt) + 3, {"--scene", scene.string(), "--input", Script(walkOut + tap).string()});

  ASSERT_GT(restarted.size(), end);
  for (size_t i = 0; i <= end; ++i) EXPECT_EQ(restarted[i], lost[i]) << "the same seed and input give the same run";
  const size_t again = Next(restarted, "level_started", end);
  ASSERT_LT(again, restarted.size()) << "the Restart tap did not start the level\n" << Describe(restarted);
  EXPECT_EQ(restarted[again]["how"], "restart");
  EXPECT_EQ(restarted[again]["level"], 1) << "the level number stays";
  EXPECT_EQ(restarted[again]["chapter"], 0);

  const json after = Dump();
  const json* player = Find(after, "PlayerRig/Player");
  const json* spawn = Find(after, "Chapter1Section1/PlayerSpawnPoint");
  const json* hub = Find(after, "GameManagers");
  ASSERT_TRUE(player && spawn && hub);
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_NEAR((*player)["worldPosition"][axis].get<float>(), (*spawn)["worldPosition"][axis].get<float>(), 0.05f)
        << "axis " << axis;
  const json* character = Fields(*player, "Character");
  ASSERT_NE(character, nullptr);
  EXPECT_EQ((*character)["health"], (*Fields(*hub, "GameManagers"))["playerCurrentHealth"]) << "healed";
  EXPECT_EQ((*character)["health"], 30);
  EXPECT_EQ((*character)["active"], true);

  std::vector<std::string> living;
  for (const json& o : after["objects"]) LivingEnemies(o, "", living);
  EXPECT_EQ(living, survivors) << "the survivors keep their place in the section, the dead stay dead";
}

TEST_F(LevelCycleRun, WinningAChaptersLastLevelLaysOutTheNextChapter) {
  const fs::path scene = SceneWith({{"chapter1_section1"}, {"chapter2_section1"}});
  const std::vector<json> events = Run(1400, {"--autoplay", "--scene", scene.string()});
  const std::string all = Describe(events);

  const size_t won = Next(events, "level_won");
  ASSERT_LT(won, events.size()) << all;
  EXPECT_EQ(events[won]["chapter"], 0);
  const size_t changed = Next(events, "chapter_changed", won);
  ASSERT_LT(changed, events.size()) << all;
  EXPECT_EQ(events[changed]["from"], 0);
  EXPECT_EQ(events[changed]["to"], 1);
  const size_t started = Next(events, "level_started", changed);
  ASSERT_LT(started, events.size()) << all;
  EXPECT_EQ(events[started]["chapter"], 1);
  EXPECT_EQ(events[started]["level"], 1);
  EXPECT_EQ(events[started]["how"], "next");

  const json after = Dump();
  EXPECT_NE(Find(after, "Chapter2Section1"), nullptr) << "the new chapter's section is laid out";
  EXPECT_EQ(Find(after, "Chapter1Section1"), nullptr) << "the finished chapter's section is gone";
  const json* levels = Find(after, "LevelManager");
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ((*Fields(*levels, "LevelManager"))["currentChapter"], 1);
  EXPECT_EQ((*Fields(*levels, "LevelManager"))["spawnedLevels"].size(), 1u);
}

}  // namespace
}  // namespace cb
