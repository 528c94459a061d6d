// Progress across runs of the real game binary, headless, with the bot: a run that quits in
// level 2 is continued by the next run on the same save folder, a run whose clock stands
// later is paid the gang income of the time away, and a quit signal saves like the end of a
// timed run. What a run held at its end is read from its scene dump.
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/store/prefs_store.h"
#include "engine/store/time_stamp.h"
#include "tests/apps/child_process.h"
#include "tests/engine/store/temp_folder.h"

namespace cb {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::FileText;
using testing::RunChild;

// The fields of the first component of that type in a dump.
json FieldsOf(const json& dump, const std::string& type) {
  for (const json& o : dump["objects"])
    for (const json& c : o["components"])
      if (c["type"] == type) return c["fields"];
  ADD_FAILURE() << "no " << type << " in the dump";
  return json::object();
}

// The delays of every shoulder gun in a dump, in tree order.
void GunDelays(const json& object, std::vector<float>& out) {
  for (const json& c : object["components"])
    if (c["type"] == "ShoulderGun") out.push_back(c["fields"]["currentShootDelay"].get<float>());
  for (const json& child : object["children"]) GunDelays(child, out);
}

std::vector<float> GunDelays(const json& dump) {
  std::vector<float> delays;
  for (const json& o : dump["objects"]) GunDelays(o, delays);
  return delays;
}

// The "level_started" events of a run's log.
std::vector<json> LevelStarts(const fs::path& log) {
  std::vector<json> starts;
  std::istringstream lines(FileText(log));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty())
      if (json e = json::parse(line); e["event"] == "level_started") starts.push_back(e);
  return starts;
}

// Seconds from the time stamp of the save in `saves` until now. The stamp is written at the
// quit, before the run writes its dump and exits, so under a slow build this is longer than
// the time since the process ended.
double SecondsSinceSave(const fs::path& saves) {
  const SystemClock clock;
  const std::optional<std::int64_t> stamp = ParseTimeStamp(PrefsStore::Open(saves).GetString("CurrentTime"));
  const std::optional<LocalTicks> saved = stamp ? DecodeTimeStamp(*stamp, clock) : std::nullopt;
  if (!saved) {
    ADD_FAILURE() << "the save in " << saves << " has no readable time stamp";
    return 0;
  }
  return static_cast<double>(LocalTicksAt(clock.Now(), clock) - *saved) / kTicksPerSecond;
}

// The current values a save keeps (the hub's part of them).
const char* const kSavedHubFields[] = {
    "damageUpgradeCurrentAmount", "damageUpgradeCurrentCost", "fireRateUpgradeCurrentAmount",
    "fireRateUpgradeCurrentCost", "healthUpgradeCurrentAmount", "healthUpgradeCurrentCost",
    "gangUpgradeCurrentAmount",   "gangUpgradeCurrentCost",   "currentGangMemberAmount",
    "playerCurrentShootDelay",    "playerCurrentHealth",      "playerSizeProgressionCurrentAmount",
    "playerCurrentDamage",        "enemyCurrentHealth",       "enemyCurrentDamage",
    "enemyMeleeCurrentHealth",    "enemyMeleeCurrentDamage",  "enemyRocketLauncherCurrentHealth",
    "enemyRocketLauncherCurrentDamage"};

struct SaveRun : ::testing::Test {
  ::cb::testing::TempFolder temp;

  // A headless run on `saves`; returns its end-of-run dump. `log` gets the events.
  json Run(const fs::path& saves, int frames, const fs::path& log, std::vector<std::string> extra = {}) {
    const fs::path dump = temp.path() / "dump.json";
    std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--save-dir", saves.string(),
                                  "--events",   log.string(), "--dump-scene", dump.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const testing::Result r = RunChild(CAGEBREAK_EXE, args, temp.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return json::parse(FileText(dump));
  }
};

TEST_F(SaveRun, TheNextRunContinuesInTheSavedLevelAndARunLaterIsPaidTheIncomeOfTheTimeAway) {
  const fs::path saves = temp.path() / "saves";
  const fs::path log = temp.path() / "events.jsonl";
  // The bot shops in the first base, wins level 1 and walks into level 2 (it starts about
  // frame 1150 to 1250, as the fights go), then buys a damage upgrade in level 2's base about
  // 200 frames later.
  const json first = Run(saves, 1600, log, {"--autoplay"});
  const std::vector<json> firstStarts = LevelStarts(log);
  ASSERT_GE(firstStarts.size(), 2u);
  ASSERT_EQ(firstStarts.back()["level"], 2) << "the bot should have reached level 2";
  const json firstHub = FieldsOf(first, "GameManagers");
  const int coins = FieldsOf(first, "CurrencyManager")["coins"];
  // The bot picks up the coins of level 1 and spends them at the counters of level 2's base.
  EXPECT_GE(coins, 0);
  EXPECT_GT(firstHub["damageUpgradeCurrentCost"].get<float>(), firstHub["damageUpgradeStartingCost"].get<float>())
      << "a damage upgrade to carry over";
  const fs::path saved = temp.path() / "saved";
  fs::copy(saves, saved);

  // The bot taps Play: the game goes on in level 2, with what run 1 had.
  const json second = Run(saves, 20, log, {"--autoplay"});
  const std::vector<json> secondStarts = LevelStarts(log);
  ASSERT_EQ(secondStarts.size(), 1u);
  EXPECT_EQ(secondStarts[0]["level"], 2);
  EXPECT_EQ(secondStarts[0]["how"], "first");
  EXPECT_EQ(FieldsOf(second, "CurrencyManager")["coins"], coins);
  const json secondHub = FieldsOf(second, "GameManagers");
  for (const char* field : kSavedHubFields) EXPECT_EQ(secondHub[field], firstHub[field]) << field;
  EXPECT_EQ(GunDelays(second), GunDelays(first)) << "the same guns on the same mounts, with their delays";

  // Run 1's save with three gang members, played 10 minutes later and 1 hour earlier, quit at
  // the start screen. The shipped hub pays each member 2 coins every 15 s: 40 payouts of 6.
  // The real time since the save counts too: on a slow machine (a sanitizer build on two busy
  // cores) it can reach the next interval or two, each one payout more. 600 s is a whole
  // number of intervals, so the real time adds exactly its own whole intervals.
  for (const auto& [shift, paid] : {std::pair{"600", 240}, std::pair{"-3600", 0}}) {
    const fs::path later = temp.path() / (std::string("later") + shift);
    fs::copy(saved, later);
    {
      PrefsStore store = PrefsStore::Open(later);
      store.SetInt("CurrentGangMemberAmount", 3);
      store.Save();
    }
    const json away = Run(later, 5, log, {"--clock-shift", shift});
    const double realGap = SecondsSinceSave(saved);
    const int extra = paid > 0 ? 6 * static_cast<int>(realGap / 15) : 0;
    const int got = FieldsOf(away, "CurrencyManager")["coins"];
    EXPECT_GE(got, coins + paid) << "clock shifted by " << shift << " s";
    EXPECT_LE(got, coins + paid + extra) << "clock shifted by " << shift << " s, " << realGap << " s since the save";
    if (paid > 0) EXPECT_EQ(FieldsOf(away, "GameManagers")["gangCoinGenerationTimer"], 0);
  }
}

TEST_F(SaveRun, ASigtermInPlaySavesTheLevelReached) {
  const fs::path saves = temp.path() / "saves";
  const fs::path log = temp.path() / "events.jsonl";
  const testing::Child game = testing::Start(
      CAGEBREAK_EXE, {"--headless", "--autoplay", "--save-dir", saves.string(), "--events", log.string()}, temp.path());
  // Until the bot has walked into level 2, however long the machine takes (about 1,200 frames:
  // 8 s in the sanitizer build on an idle core, past 50 s on a machine running several such
  // builds at once). The log grows in its temporary file beside the path until the run ends.
  const fs::path growing = temp.path() / (".events.jsonl." + std::to_string(game.pid) + ".tmp");
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(240);
  while (std::chrono::steady_clock::now() < giveUp) {
    if (fs::exists(growing) && FileText(growing).find("\"how\":\"next\"") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(game.pid, SIGTERM);
  ASSERT_EQ(testing::Wait(game), 0) << FileText(game.err);
  const PrefsStore store = PrefsStore::Open(saves);
  EXPECT_GE(store.GetInt("CurrentLevel", -1), 1) << "level 2 or later, saved at the quit";
  EXPECT_TRUE(store.HasKey("CurrentTime"));
}

}  // namespace
}  // namespace cb
