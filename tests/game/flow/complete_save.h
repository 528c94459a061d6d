#pragma once
// The global keys of a save as the game writes them, listed here apart from the game's own
// table so that a renamed or retyped key fails a test, and a way to write a complete save.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/store/prefs_store.h"

namespace cagebreak::testing {

struct GlobalSaveKey {
  std::string key;
  cb::PrefsKind kind;
};

// In the order a save writes them.
inline const std::vector<GlobalSaveKey>& GlobalSaveKeys() {
  using K = cb::PrefsKind;
  static const std::vector<GlobalSaveKey> keys{
      {"CurrentLevel", K::Int},
      {"Coins", K::Int},
      {"PlayerPositionX", K::Float},
      {"PlayerPositionY", K::Float},
      {"PlayerPositionZ", K::Float},
      {"DamageUpgradeCurrentAmount", K::Float},
      {"DamageUpgradeCurrentCost", K::Float},
      {"FireRateUpgradeCurrentAmount", K::Float},
      {"FireRateUpgradeCurrentCost", K::Float},
      {"HealthUpgradeCurrentAmount", K::Float},
      {"HealthUpgradeCurrentCost", K::Float},
      {"GangUpgradeCurrentAmount", K::Float},
      {"GangUpgradeCurrentCost", K::Float},
      {"CurrentGangMemberAmount", K::Int},
      {"GangCoinGenerationTimer", K::Float},
      {"PlayerHealth", K::Float},
      {"PlayerCurrentShootDelay", K::Float},
      {"PlayerCurrentHealth", K::Float},
      {"PlayerScale", K::Float},
      {"PlayerSizeProgressionCurrentAmount", K::Float},
      {"PlayerCurrentDamage", K::Float},
      {"EnemyRocketCurrentLauncherHealth", K::Float},
      {"EnemyRocketCurrentLauncherDamage", K::Float},
      {"EnemyCurrentHealth", K::Float},
      {"EnemyCurrentDamage", K::Float},
      {"EnemyMeleeCurrentDamage", K::Float},
      {"EnemyMeleeCurrentHealth", K::Float},
      {"EnemyPeasantCurrentHealth", K::Float},
      {"EnemyPeasantCurrentDamage", K::Float},
  };
  return keys;
}

// Every global key: "CurrentLevel" = `level`, the other ints 0 and every float 1 (a living
// player of scale 1). No time stamp, so no offline income.
inline void WriteCompleteSave(cb::PrefsStore& store, int32_t level) {
  for (const GlobalSaveKey& k : GlobalSaveKeys()) {
    if (k.kind == cb::PrefsKind::Int)
      store.SetInt(k.key, 0);
    else
      store.SetFloat(k.key, 1);
  }
  store.SetInt("CurrentLevel", level);
}

// Keys of the saved spawn state that place a fighter ("<holder>SpawnEnemy<marker>").
inline int SpawnEnemyKeyCount(const cb::PrefsStore& store) {
  int n = 0;
  for (const std::string& key : store.Keys()) n += key.find("SpawnEnemy") != std::string::npos;
  return n;
}

}  // namespace cagebreak::testing
