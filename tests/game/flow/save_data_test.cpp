// The saved progress through the real store file: what a save writes, what the next start
// reads back, the spawn state of the active section, the offline income and the saves that
// are set aside. Two scenes on one save folder stand for two runs of the game.
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "engine/store/time_stamp.h"
#include "game/ai/ai_controller.h"
#include "game/combat/character.h"
#include "game/combat/currency_manager.h"
#include "game/combat/shoulder_gun.h"
#include "game/combat/shoulder_gun_spawn_point.h"
#include "game/levels/level_controller.h"
#include "game/player/player_controller.h"
#include "tests/engine/store/temp_folder.h"
#include "tests/game/flow/complete_save.h"
#include "tests/game/levels/level_fixture.h"

namespace cagebreak {
namespace {

using namespace std::chrono_literals;
using testing::GlobalSaveKeys;
using testing::LevelScene;
using testing::LevelSceneOptions;

// 2024-01-15 12:00:00 UTC.
const cb::Instant kSaveTime = cb::Instant{} + 1705320000s;

// One run of the game on `folder`: the hub (with a coin counter and a player character), the
// level manager with a chapter of two fixture sections, the clock at `now`.
struct GameRun {
  std::unique_ptr<LevelScene> s;
  CurrencyManager* currency = nullptr;
  Character* player = nullptr;

  // `tune` sets the hub's scene tuning before it starts (and loads).
  GameRun(const std::filesystem::path& folder, cb::Instant now = kSaveTime,
          std::function<void(cb::PrefsStore&)> save = {}, std::function<void(GameManagers&)> tune = {},
          std::function<void(LevelScene&)> prepare = {}) {
    LevelSceneOptions options;
    options.saveFolder = folder;
    options.save = std::move(save);
    options.beforeStart = [&](LevelScene& scene) {
      scene.clock->SetNow(now);
      currency = &scene.scene->CreateObject("Currency").AddComponent<CurrencyManager>();
      currency->gameManagers = scene.hub;
      scene.hub->currencyManager = currency;
      player = &scene.hub->player->sceneObject().AddComponent<Character>();
      player->gameManagers = scene.hub;
      scene.hub->playerHealth = 100;
      scene.hub->playerDamage = 10;
      scene.hub->playerCurrentHealth = 100;
      if (tune) tune(*scene.hub);
      if (prepare) prepare(scene);
    };
    s = std::make_unique<LevelScene>(std::vector<std::vector<std::string>>{{"section", "section"}}, options);
  }
  GameManagers& hub() const { return *s->hub; }
  // Lays out the chapter at `level`, as the start button does.
  void Play(int level) {
    s->levels->currentLevel = level;
    s->levels->SpawnLevelByOrder(false);
    s->Frames(1);
  }
  // The quit path: the game's save, then the store's.
  void Quit() {
    hub().SaveGame();
    s->store->Save();
  }
};

// The hub's float fields behind the global keys, in the keys' order, with "" for the keys
// that are not a hub field.
float GameManagers::*HubField(const std::string& key) {
  static const std::map<std::string, float GameManagers::*> fields{
      {"DamageUpgradeCurrentAmount", &GameManagers::damageUpgradeCurrentAmount},
      {"DamageUpgradeCurrentCost", &GameManagers::damageUpgradeCurrentCost},
      {"FireRateUpgradeCurrentAmount", &GameManagers::fireRateUpgradeCurrentAmount},
      {"FireRateUpgradeCurrentCost", &GameManagers::fireRateUpgradeCurrentCost},
      {"HealthUpgradeCurrentAmount", &GameManagers::healthUpgradeCurrentAmount},
      {"HealthUpgradeCurrentCost", &GameManagers::healthUpgradeCurrentCost},
      {"GangUpgradeCurrentAmount", &GameManagers::gangUpgradeCurrentAmount},
      {"GangUpgradeCurrentCost", &GameManagers::gangUpgradeCurrentCost},
      {"GangCoinGenerationTimer", &GameManagers::gangCoinGenerationTimer},
      {"PlayerCurrentShootDelay", &GameManagers::playerCurrentShootDelay},
      {"PlayerCurrentHealth", &GameManagers::playerCurrentHealth},
      {"PlayerSizeProgressionCurrentAmount", &GameManagers::playerSizeProgressionCurrentAmount},
      {"PlayerCurrentDamage", &GameManagers::playerCurrentDamage},
      {"EnemyRocketCurrentLauncherHealth", &GameManagers::enemyRocketLauncherCurrentHealth},
      {"EnemyRocketCurrentLauncherDamage", &GameManagers::enemyRocketLauncherCurrentDamage},
      {"EnemyCurrentHealth", &GameManagers::enemyCurrentHealth},
      {"EnemyCurrentDamage", &GameManagers::enemyCurrentDamage},
      {"EnemyMeleeCurrentDamage", &GameManagers::enemyMeleeCurrentDamage},
      {"EnemyMeleeCurrentHealth", &GameManagers::enemyMeleeCurrentHealth},
      {"EnemyPeasantCurrentHealth", &GameManagers::enemyPeasantCurrentHealth},
      {"EnemyPeasantCurrentDamage", &GameManagers::enemyPeasantCurrentDamage},
  };
  auto it = fields.find(key);
  return it == fields.end() ? nullptr : it->second;
}

TEST(SaveData, EveryGlobalKeyIsWrittenWithItsKindAndReadBackIntoItsPlace) {
  cb::testing::TempFolder folder;
  {
    GameRun first(folder.path());
    first.Play(1);
    GameManagers& hub = first.hub();
    // A distinct value per field, with fractions a float keeps exactly.
    float v = 3.25f;
    for (const auto& k : GlobalSaveKeys())
      if (auto field = HubField(k.key)) hub.*field = (v += 1.5f);
    hub.currentGangMemberAmount = 3;
    first.currency->coins = 1234;
    first.player->health = 42.5f;
    hub.player->transform().SetPosition({4.5f, 3, -7.25f});
    hub.player->transform().SetLocalScale({1.75f, 1.75f, 1.75f});
    first.Quit();

    const cb::PrefsStore& store = *first.s->store;
    for (const auto& k : GlobalSaveKeys()) {
      EXPECT_EQ(store.KindOf(k.key), k.kind) << k.key;
      if (auto field = HubField(k.key)) EXPECT_EQ(store.GetFloat(k.key), hub.*field) << k.key;
    }
    EXPECT_EQ(store.GetInt("CurrentLevel"), 1);
    EXPECT_EQ(store.GetInt("Coins"), 1234);
    EXPECT_EQ(store.GetInt("CurrentGangMemberAmount"), 3);
    EXPECT_EQ(store.GetFloat("PlayerHealth"), 42.5f);
    EXPECT_EQ(store.GetFloat("PlayerPositionY"), 3) << "written as it is, though never read";
    EXPECT_EQ(store.GetFloat("PlayerScale"), 1.75f);
    EXPECT_EQ(store.KindOf("CurrentTime"), cb::PrefsKind::String);
  }

  GameRun second(folder.path(), kSaveTime + 1s);
  GameManagers& hub = second.hub();
  float v = 3.25f;
  for (const auto& k : GlobalSaveKeys())
    if (auto field = HubField(k.key)) EXPECT_EQ(hub.*field, v += 1.5f) << k.key;
  EXPECT_EQ(second.s->levels->currentLevel, 1);
  EXPECT_EQ(second.currency->coins, 1234) << "the saved coins, added to the scene's 0";
  EXPECT_EQ(hub.currentGangMemberAmount, 3);
  EXPECT_EQ(second.player->health, 42.5f);
  EXPECT_EQ(hub.player->transform().position(), cb::Vec3(4.5f, 1.52f, -7.25f)) << "the height is always 1.52";
  EXPECT_EQ(hub.player->transform().localScale(), cb::Vec3(1.75f, 1.75f, 1.75f));
}

TEST(SaveData, QuittingBeforeAnySectionLoadedWritesNothingAndTheNextStartIsFresh) {
  cb::testing::TempFolder folder;
  {
    GameRun first(folder.path());
    first.currency->coins = 5;  // nothing a player could have earned yet, but not saved either
    first.Quit();
    EXPECT_EQ(first.s->store->KeyCount(), 0u) << "not even the time stamp";
  }
  GameRun second(folder.path());
  EXPECT_EQ(second.currency->coins, 0);
  EXPECT_EQ(second.hub().playerCurrentDamage, 10) << "reset to the starting value";
  EXPECT_EQ(second.hub().player->transform().position(), GameManagers::kPlayerStartPosition);
}

// Gang income tuning of a scene: 3 members' worth of 2 coins each per minute.
void TuneIncome(GameManagers& hub) {
  hub.coinsPerTimePerGangMember = 2;
  hub.coinGainTimeInterval = 60;
}

// A quit at the start screen after a load that paid offline income must not move the stamp
// on: the income, unsaved, is paid again, once, at the next start, from the same stamp.
TEST(SaveData, IncomePaidAtALoadAndNotSavedIsPaidAgainAtTheNextStartOnce) {
  cb::testing::TempFolder folder;
  {
    GameRun first(folder.path(), kSaveTime, {}, TuneIncome);
    first.Play(0);
    first.hub().currentGangMemberAmount = 3;
    first.Quit();
  }
  for (int launch = 0; launch < 2; ++launch) {
    GameRun again(folder.path(), kSaveTime + 10min, {}, TuneIncome);
    EXPECT_EQ(again.currency->coins, 60) << "launch " << launch;
    again.Quit();  // at the start screen
  }
}

// Rows of the offline income: the save's coins 100, 3 members earning 2 each per interval.
TEST(SaveData, OfflineIncomeIsPaidForTheWholeIntervalsSinceTheSave) {
  struct Row {
    const char* what;
    std::string stamp;  // "" : absent
    float interval;
    cb::Instant now;
    int32_t coins;
    float timer;
  };
  const std::string saved = cb::FormatTimeStamp(cb::TimeStampAt(kSaveTime, cb::FixedClock(kSaveTime)));
  const Row rows[] = {
      {"ten minutes of one-minute intervals", saved, 60, kSaveTime + 10min, 160, 0},
      {"a part interval does not count", saved, 60, kSaveTime + 119s, 106, 0},
      {"less than one interval: nothing, the timer stands", saved, 60, kSaveTime + 59s, 100, 7.5f},
      {"the clock set back", saved, 60, kSaveTime - 1h, 100, 7.5f},
      {"an interval of 0", saved, 0, kSaveTime + 10min, 100, 7.5f},
      {"a negative interval", saved, -60, kSaveTime + 10min, 100, 7.5f},
      {"no stamp", "", 60, kSaveTime + 10min, 100, 7.5f},
      {"an unreadable stamp", "yesterday", 60, kSaveTime + 10min, 100, 7.5f},
      {"a stamp past 9999", std::to_string(cb::kMaxTicks + 1), 60, kSaveTime + 10min, 100, 7.5f},
      {"years of tiny intervals stop at the coin limit", saved, 1e-6f, kSaveTime + 24h * 365 * 30,
       std::numeric_limits<int32_t>::max(), 0},
  };
  for (const Row& r : rows) {
    cb::testing::TempFolder folder;
    auto save = [&](cb::PrefsStore& p) {
      testing::WriteCompleteSave(p, 0);
      p.SetInt("Coins", 100);
      p.SetInt("CurrentGangMemberAmount", 3);
      p.SetFloat("GangCoinGenerationTimer", 7.5f);
      if (!r.stamp.empty()) p.SetString("CurrentTime", r.stamp);
    };
    GameRun run(folder.path(), r.now, save, [&](GameManagers& hub) {
      TuneIncome(hub);
      hub.coinGainTimeInterval = r.interval;
    });
    EXPECT_EQ(run.currency->coins, r.coins) << r.what;
    EXPECT_EQ(run.hub().gangCoinGenerationTimer, r.timer) << r.what;
  }
}

// The fixture section's enemy holder has markers E0..E2 and its ally holder Ally0, Ally1.
TEST(SaveData, TheActiveSectionsLivingFightersAreSavedAndComeBackWhereTheyWere) {
  cb::testing::TempFolder folder;
  {
    GameRun first(folder.path(), kSaveTime, [](cb::PrefsStore& p) {
      // An earlier save of section 1 with every fighter alive and ally 0 recruited, and keys
      // no save of this section can explain: a marker past 99, a holder outside the nine
      // families of the old clean-up. None of them may survive this run's save.
      testing::WriteCompleteSave(p, 1);
      for (const char* key : {"EnemySpawnHolderSpawnEnemy0", "EnemySpawnHolderSpawnEnemy1", "EnemySpawnHolderSpawnEnemy2",
                              "AllySpawnHolderSpawnEnemy0", "AllySpawnHolderSpawnEnemy1", "AllySpawnHolderActive0"})
        p.SetInt(key, 1);
      p.SetFloat("AllySpawnHolderEnemyPositionY0", 4);
      p.SetInt("EnemySpawnHolderSpawnEnemy120", 1);
      p.SetInt("EnemyPatrolSpawnHolderSpawnEnemy0", 1);
    });
    first.Play(1);
    GameManagers& hub = first.hub();
    LevelController& section = first.s->Section(1);
    const auto enemies = first.s->Fighters(section.enemySpawnHolder.get());
    const auto allies = first.s->Fighters(section.allySpawnHolder.get());
    ASSERT_EQ(enemies.size(), 3u);
    ASSERT_EQ(allies.size(), 2u);
    // Marker 1's enemy was killed and left the list; the other two live.
    for (cb::SceneObject* e : {enemies[0], enemies[2]}) e->GetComponent<Character>()->active = true;
    hub.enemies = {enemies[0], enemies[2]};
    // Ally 1 recruited and standing elsewhere; ally 0 back to waiting, as a fresh run has it.
    allies[0]->GetComponent<Character>()->active = false;
    allies[1]->GetComponent<Character>()->active = true;
    allies[1]->transform().SetPosition({5, 0, 27});
    hub.allies = {allies[0], allies[1]};
    first.Quit();

    const cb::PrefsStore& store = *first.s->store;
    std::vector<std::string> spawnKeys;
    for (const std::string& key : store.Keys())
      if (key.find("SpawnHolder") != std::string::npos) spawnKeys.push_back(key);
    EXPECT_EQ(spawnKeys, (std::vector<std::string>{"AllySpawnHolderActive1", "AllySpawnHolderEnemyPositionX1",
                                                   "AllySpawnHolderEnemyPositionY1", "AllySpawnHolderEnemyPositionZ1",
                                                   "AllySpawnHolderSpawnEnemy0", "AllySpawnHolderSpawnEnemy1",
                                                   "EnemySpawnHolderSpawnEnemy0", "EnemySpawnHolderSpawnEnemy2"}));
    EXPECT_EQ(store.GetFloat("AllySpawnHolderEnemyPositionX1"), 5);
    EXPECT_EQ(store.GetFloat("AllySpawnHolderEnemyPositionZ1"), 27);
  }

  GameRun second(folder.path(), kSaveTime + 1s);
  second.Play(second.s->levels->currentLevel);
  LevelController& section = second.s->Section(1);
  const auto enemies = second.s->Fighters(section.enemySpawnHolder.get());
  EXPECT_TRUE(enemies[0] && !enemies[1] && enemies[2]) << "markers 0 and 2 only";
  const auto allies = second.s->Fighters(section.allySpawnHolder.get());
  ASSERT_TRUE(allies[0] && allies[1]);
  EXPECT_FALSE(allies[0]->GetComponent<Character>()->active) << "still waiting at its marker";
  EXPECT_EQ(allies[1]->name(), "Ally") << "recruited";
  EXPECT_TRUE(allies[1]->GetComponent<Character>()->active);
  EXPECT_EQ(allies[1]->transform().position(), cb::Vec3(5, 0, 27));
  EXPECT_EQ(second.s->FighterCount(second.s->Section(0).enemySpawnHolder.get()), 3) << "other sections in full";
}

// A save that SQLite reads but that lacks a global key, or holds one as another kind, would
// load a player with 0 health and 0 damage: it is set aside whole, and the game starts fresh.
TEST(SaveData, ASaveMissingAGlobalKeyIsSetAsideAndTheGameStartsFresh) {
  struct Row {
    const char* what;
    std::function<void(cb::PrefsStore&)> damage;
  } rows[] = {
      {"a key missing", [](cb::PrefsStore& p) { p.DeleteKey("PlayerCurrentDamage"); }},
      {"a key of another kind", [](cb::PrefsStore& p) { p.SetString("PlayerHealth", "full"); }},
  };
  for (const Row& r : rows) {
    cb::testing::TempFolder folder;
    GameRun run(folder.path(), kSaveTime, [&](cb::PrefsStore& p) {
      testing::WriteCompleteSave(p, 1);
      p.SetInt("Coins", 77);
      r.damage(p);
      p.Save();  // on disk, as a run left it
    });
    const cb::PrefsStore& store = *run.s->store;
    EXPECT_EQ(store.KeyCount(), 0u) << r.what;
    ASSERT_TRUE(store.SetAsideFile()) << r.what;
    EXPECT_EQ(run.currency->coins, 0) << r.what;
    EXPECT_EQ(run.hub().playerCurrentDamage, 10) << r.what << ": the starting damage";
    EXPECT_EQ(run.player->health, 100) << r.what;
    EXPECT_EQ(run.s->levels->currentLevel, 0) << r.what;

    // The file set aside is the save, whole, for a person to look at.
    cb::testing::TempFolder look;
    std::filesystem::copy_file(*store.SetAsideFile(), look.path() / "prefs.sqlite");
    const cb::PrefsStore aside = cb::PrefsStore::Open(look.path());
    EXPECT_EQ(aside.GetInt("Coins"), 77) << r.what;
  }
}

// Three mount points on the player and the bare gun template of tests/fixtures/game/flow.
void MountPoints(LevelScene& s) {
  PlayerController& player = *s.hub->player;
  for (int i = 0; i < 3; ++i) {
    cb::SceneObject& mount = s.scene->CreateObject("Mount" + std::to_string(i));
    mount.SetParent(&player.sceneObject());
    player.shoulderGunSpawnPoints.push_back(&mount.AddComponent<ShoulderGunSpawnPoint>());
  }
  s.hub->shoulderGunTemplate = s.Template("game/flow/shoulder_gun.json");
}

TEST(SaveData, GunsOnMountsZeroAndTwoAreSavedAndMountedBackWithTheirDelays) {
  cb::testing::TempFolder folder;
  {
    GameRun first(folder.path(), kSaveTime, {}, {}, MountPoints);
    first.Play(0);
    GameManagers& hub = first.hub();
    for (int i = 0; i < 3; ++i) hub.SpawnPlayerShoulderGun();
    const auto& mounts = hub.player->shoulderGunSpawnPoints;
    mounts[0]->childShoulderGun->currentShootDelay = 0.375f;
    mounts[2]->childShoulderGun->currentShootDelay = 0.25f;
    first.s->scene->Destroy(&mounts[1]->childShoulderGun->sceneObject());
    first.Quit();
    const cb::PrefsStore& store = *first.s->store;
    EXPECT_TRUE(store.HasKey("ShoulderGun0") && store.HasKey("ShoulderGun2"));
    EXPECT_FALSE(store.HasKey("ShoulderGun1") || store.HasKey("ShoulderGunCurrentShootDelay1"));
    EXPECT_EQ(store.KindOf("ShoulderGun0"), cb::PrefsKind::Int);
    EXPECT_EQ(store.GetFloat("ShoulderGunCurrentShootDelay0"), 0.375f);
    EXPECT_EQ(store.GetFloat("ShoulderGunCurrentShootDelay2"), 0.25f);
  }

  GameRun second(folder.path(), kSaveTime + 1s, {}, [](GameManagers& hub) { hub.playerShootDelay = 0.5f; },
                 MountPoints);
  second.s->Frames(1);  // the restored guns start
  const auto& mounts = second.hub().player->shoulderGunSpawnPoints;
  EXPECT_FALSE(mounts[1]->childShoulderGun);
  const float delays[] = {0.375f, 0, 0.25f};
  for (int i : {0, 2}) {
    ShoulderGun* gun = mounts[static_cast<size_t>(i)]->childShoulderGun.get();
    ASSERT_NE(gun, nullptr) << "mount " << i;
    EXPECT_EQ(gun->currentShootDelay, delays[i]) << "mount " << i << ": kept through the gun's start";
    EXPECT_TRUE(gun->currentShootDelaySetTrigger);
    EXPECT_EQ(gun->playerCharacter.get(), second.player);
    EXPECT_EQ(gun->sceneObject().parent(), &mounts[static_cast<size_t>(i)]->sceneObject());
    EXPECT_EQ(gun->transform().localPosition(), cb::Vec3(0, 0.5f, 0.25f)) << "the template's own placement";
  }
}

}  // namespace
}  // namespace cagebreak
