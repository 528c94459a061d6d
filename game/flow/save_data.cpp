// GameManagers' save and load: the progress in the preference store under the keys of
// save_data.h. Everything is written into the store's memory at quit, and the app writes the
// store to disk in one transaction right after (engine/app/save_point.h).
#include "game/flow/save_data.h"

#include <array>
#include <cctype>
#include <optional>

#include "engine/app/prefs_service.h"
#include "engine/core/scene.h"
#include "engine/math/number_text.h"
#include "engine/store/time_stamp.h"
#include "game/ai/ai_controller.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/combat/shoulder_gun.h"
#include "game/combat/shoulder_gun_spawn_point.h"
#include "game/combat/currency_manager.h"
#include "game/flow/game_managers.h"
#include "game/flow/offline_income.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_manager.h"
#include "game/player/player_controller.h"

namespace cagebreak {

namespace {

// Where a global key's value lives. Most are a float field of the hub of the same name.
enum class Slot { CurrentLevel, Coins, PositionX, PositionY, PositionZ, HubFloat, GangMembers, PlayerHealth, PlayerScale };

struct GlobalKey {
  std::string_view key;
  Slot slot;
  float GameManagers::*field = nullptr;  // for Slot::HubFloat
};

// In the order a save writes them.
constexpr std::array kGlobalKeys{
    GlobalKey{"CurrentLevel", Slot::CurrentLevel},
    GlobalKey{"Coins", Slot::Coins},
    GlobalKey{"PlayerPositionX", Slot::PositionX},
    GlobalKey{"PlayerPositionY", Slot::PositionY},
    GlobalKey{"PlayerPositionZ", Slot::PositionZ},
    GlobalKey{"DamageUpgradeCurrentAmount", Slot::HubFloat, &GameManagers::damageUpgradeCurrentAmount},
    GlobalKey{"DamageUpgradeCurrentCost", Slot::HubFloat, &GameManagers::damageUpgradeCurrentCost},
    GlobalKey{"FireRateUpgradeCurrentAmount", Slot::HubFloat, &GameManagers::fireRateUpgradeCurrentAmount},
    GlobalKey{"FireRateUpgradeCurrentCost", Slot::HubFloat, &GameManagers::fireRateUpgradeCurrentCost},
    GlobalKey{"HealthUpgradeCurrentAmount", Slot::HubFloat, &GameManagers::healthUpgradeCurrentAmount},
    GlobalKey{"HealthUpgradeCurrentCost", Slot::HubFloat, &GameManagers::healthUpgradeCurrentCost},
    GlobalKey{"GangUpgradeCurrentAmount", Slot::HubFloat, &GameManagers::gangUpgradeCurrentAmount},
    GlobalKey{"GangUpgradeCurrentCost", Slot::HubFloat, &GameManagers::gangUpgradeCurrentCost},
    GlobalKey{"CurrentGangMemberAmount", Slot::GangMembers},
    GlobalKey{"GangCoinGenerationTimer", Slot::HubFloat, &GameManagers::gangCoinGenerationTimer},
    GlobalKey{"PlayerHealth", Slot::PlayerHealth},
    GlobalKey{"PlayerCurrentShootDelay", Slot::HubFloat, &GameManagers::playerCurrentShootDelay},
    GlobalKey{"PlayerCurrentHealth", Slot::HubFloat, &GameManagers::playerCurrentHealth},
    GlobalKey{"PlayerScale", Slot::PlayerScale},
    GlobalKey{"PlayerSizeProgressionCurrentAmount", Slot::HubFloat, &GameManagers::playerSizeProgressionCurrentAmount},
    GlobalKey{"PlayerCurrentDamage", Slot::HubFloat, &GameManagers::playerCurrentDamage},
    // "Rocket" and "Current" swapped against the field names: saves depend on these texts.
    GlobalKey{"EnemyRocketCurrentLauncherHealth", Slot::HubFloat, &GameManagers::enemyRocketLauncherCurrentHealth},
    GlobalKey{"EnemyRocketCurrentLauncherDamage", Slot::HubFloat, &GameManagers::enemyRocketLauncherCurrentDamage},
    GlobalKey{"EnemyCurrentHealth", Slot::HubFloat, &GameManagers::enemyCurrentHealth},
    GlobalKey{"EnemyCurrentDamage", Slot::HubFloat, &GameManagers::enemyCurrentDamage},
    GlobalKey{"EnemyMeleeCurrentDamage", Slot::HubFloat, &GameManagers::enemyMeleeCurrentDamage},
    GlobalKey{"EnemyMeleeCurrentHealth", Slot::HubFloat, &GameManagers::enemyMeleeCurrentHealth},
    GlobalKey{"EnemyPeasantCurrentHealth", Slot::HubFloat, &GameManagers::enemyPeasantCurrentHealth},
    GlobalKey{"EnemyPeasantCurrentDamage", Slot::HubFloat, &GameManagers::enemyPeasantCurrentDamage},
};

// A loaded player stands at this height whatever the saved one: the floor of every base.
constexpr float kLoadedPlayerHeight = 1.52f;

cb::PrefsKind KindOf(Slot slot) {
  switch (slot) {
    case Slot::CurrentLevel:
    case Slot::Coins:
    case Slot::GangMembers: return cb::PrefsKind::Int;
    default: return cb::PrefsKind::Float;
  }
}

cb::PrefsService* AttachedPrefs(cb::Scene& scene) {
  cb::PrefsService* prefs = scene.FindService<cb::PrefsService>();
  return prefs && prefs->attached() ? prefs : nullptr;
}

// The first global key that is absent or holds another kind, if any.
std::optional<std::string_view> MissingGlobalKey(const cb::PrefsStore& store) {
  for (const GlobalKey& g : kGlobalKeys)
    if (store.KindOf(g.key) != KindOf(g.slot)) return g.key;
  return std::nullopt;
}

bool EndsWithIndex(std::string_view key, std::string_view word) {
  for (size_t at = key.find(word); at != std::string_view::npos; at = key.find(word, at + 1)) {
    std::string_view index = key.substr(at + word.size());
    if (!index.empty() && index.front() == '-') index.remove_prefix(1);
    if (index.empty()) continue;
    bool digits = true;
    for (char c : index) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (digits) return true;
  }
  return false;
}

// The key start of a fighter's spawn state, <holder name><word> still to come, and its
// marker index: the holder is three objects up from the fighter (AI root, marker, holder).
struct SpawnPlace {
  std::string prefix;
  std::string index;
};

std::optional<SpawnPlace> SpawnPlaceOf(const cb::SceneObject& fighter) {
  const cb::SceneObject* root = fighter.parent();
  const cb::SceneObject* marker = root ? root->parent() : nullptr;
  const cb::SceneObject* holder = marker ? marker->parent() : nullptr;
  if (!holder) return std::nullopt;
  int index = -1;
  const std::vector<cb::SceneObject*>& markers = holder->children();
  for (size_t i = 0; i < markers.size(); ++i)
    if (markers[i] == marker) index = static_cast<int>(i);
  return SpawnPlace{holder->name(), std::to_string(index)};
}

Character* FighterCharacter(const cb::SceneObject& fighter) {
  const AIController* ai = fighter.GetComponent<AIController>();
  return ai ? ai->character.get() : nullptr;
}

}  // namespace

bool IsSpawnStateKey(std::string_view key) {
  for (std::string_view word : {kSpawnEnemyWord, kPositionXWord, kPositionYWord, kPositionZWord, kActiveWord})
    if (EndsWithIndex(key, word)) return true;
  return false;
}

std::string ShoulderGunKey(size_t mount) { return "ShoulderGun" + std::to_string(mount); }
std::string ShoulderGunDelayKey(size_t mount) { return "ShoulderGunCurrentShootDelay" + std::to_string(mount); }

// Writes only with a section in play: before the first section loads (quitting at the start
// screen) the hub holds no progress worth keeping, and the time stamp alone must not move on
// either, or the offline income this run's load just paid, unsaved, would be lost.
void GameManagers::SaveGame() {
  cb::PrefsService* prefs = AttachedPrefs(scene());
  LevelManager* levels = levelManager.get();
  if (!prefs || !levels || !levels->currentLevelController) return;
  cb::PrefsStore& store = prefs->store();

  const CurrencyManager* currency = currencyManager.get();
  const Character* character = PlayerCharacter();
  const cb::Transform* body = player ? &player->transform() : nullptr;
  const cb::Vec3 position = body ? body->position() : cb::Vec3{};
  for (const GlobalKey& g : kGlobalKeys) {
    switch (g.slot) {
      case Slot::CurrentLevel: store.SetInt(g.key, levels->currentLevel); break;
      case Slot::Coins: store.SetInt(g.key, currency ? currency->coins : 0); break;
      case Slot::PositionX: store.SetFloat(g.key, position.x); break;
      case Slot::PositionY: store.SetFloat(g.key, position.y); break;
      case Slot::PositionZ: store.SetFloat(g.key, position.z); break;
      case Slot::HubFloat: store.SetFloat(g.key, this->*g.field); break;
      case Slot::GangMembers: store.SetInt(g.key, cb::TruncToInt(currentGangMemberAmount)); break;
      case Slot::PlayerHealth: store.SetFloat(g.key, character ? character->health : 0.0f); break;
      case Slot::PlayerScale: store.SetFloat(g.key, body ? body->localScale().x : 1.0f); break;
    }
  }
  RemoveAllSpawnPreferenceKeys();
  SaveCharacter();
  SaveShoulderGuns();
  store.DeleteKey(kSpawnEnemiesOverrideKey);
  const cb::Clock& clock = prefs->clock();
  store.SetString(kCurrentTimeKey, cb::FormatTimeStamp(cb::TimeStampAt(clock.Now(), clock)));
}

// Every spawn-state key, under every holder name and marker index: a key left from an earlier
// save (an "Active" of an ally since killed, a marker past 99, a patrol holder) would bring a
// fighter back at a later load.
void GameManagers::RemoveAllSpawnPreferenceKeys() {
  cb::PrefsService* prefs = AttachedPrefs(scene());
  if (!prefs) return;
  for (const std::string& key : prefs->store().Keys())
    if (IsSpawnStateKey(key)) prefs->store().DeleteKey(key);
}

// Living enemies of the lists get "SpawnEnemy"; every listed ally does, and a recruited one
// (its character active) its position and "Active" too. Dead fighters have left the lists.
void GameManagers::SaveCharacter() {
  cb::PrefsService* prefs = AttachedPrefs(scene());
  if (!prefs) return;
  cb::PrefsStore& store = prefs->store();
  for (const cb::Ref<cb::SceneObject>& entry : enemies) {
    const cb::SceneObject* fighter = entry.get();
    const Character* c = fighter ? FighterCharacter(*fighter) : nullptr;
    if (!c || !c->active) continue;
    if (const auto place = SpawnPlaceOf(*fighter))
      store.SetInt(place->prefix + std::string(kSpawnEnemyWord) + place->index, 1);
  }
  for (const cb::Ref<cb::SceneObject>& entry : allies) {
    const cb::SceneObject* fighter = entry.get();
    if (!fighter) continue;
    const auto place = SpawnPlaceOf(*fighter);
    if (!place) continue;
    auto key = [&](std::string_view word) { return place->prefix + std::string(word) + place->index; };
    store.SetInt(key(kSpawnEnemyWord), 1);
    const Character* c = FighterCharacter(*fighter);
    if (!c || !c->active) continue;
    const cb::Vec3 at = fighter->transform().position();
    store.SetFloat(key(kPositionXWord), at.x);
    store.SetFloat(key(kPositionYWord), at.y);
    store.SetFloat(key(kPositionZWord), at.z);
    store.SetInt(key(kActiveWord), 1);
  }
}

// "ShoulderGun" + i and its delay for every mount i that holds a gun; empty mounts write
// nothing, so their keys from an earlier save would stay, but a mount only ever loses its gun
// at a reset, which comes with the chapter restart's delete-all.
void GameManagers::SaveShoulderGuns() {
  cb::PrefsService* prefs = AttachedPrefs(scene());
  const PlayerController* p = player.get();
  if (!prefs || !p) return;
  for (size_t i = 0; i < p->shoulderGunSpawnPoints.size(); ++i) {
    const ShoulderGunSpawnPoint* mount = p->shoulderGunSpawnPoints[i].get();
    const ShoulderGun* gun = mount ? mount->childShoulderGun.get() : nullptr;
    if (!gun) continue;
    prefs->store().SetInt(ShoulderGunKey(i), 1);
    prefs->store().SetFloat(ShoulderGunDelayKey(i), gun->currentShootDelay);
  }
}

// A gun on every mount the save names, with its saved delay, which its start then keeps.
void GameManagers::LoadShoulderGuns() {
  cb::PrefsService* prefs = AttachedPrefs(scene());
  const PlayerController* p = player.get();
  if (!prefs || !p) return;
  const cb::PrefsStore& store = prefs->store();
  for (size_t i = 0; i < p->shoulderGunSpawnPoints.size(); ++i) {
    ShoulderGunSpawnPoint* mount = p->shoulderGunSpawnPoints[i].get();
    if (!mount || !store.HasKey(ShoulderGunKey(i))) continue;
    ShoulderGun* gun = MountShoulderGun(*mount);
    if (!gun) return;  // no usable template: warned once
    gun->currentShootDelay = store.GetFloat(ShoulderGunDelayKey(i));
    gun->currentShootDelaySetTrigger = true;
  }
}

bool GameManagers::LoadGame(bool setOverrideEnemyLoadKey) {
  (void)setOverrideEnemyLoadKey;  // the callers' flag; nothing depends on it
  cb::PrefsService* prefs = AttachedPrefs(scene());
  if (!prefs || !prefs->store().HasKey("CurrentLevel")) return false;
  cb::PrefsStore& store = prefs->store();
  // A save that marks itself as one but lacks a value would load a player with 0 health and 0
  // damage: it is as unreadable as a damaged file, kept aside for a person to look at.
  if (const auto missing = MissingGlobalKey(store)) {
    store.SetAsideAndStartFresh("the save has \"CurrentLevel\" but no valid \"" + std::string(*missing) + "\"");
    return false;
  }

  LevelManager* levels = NeedReference(*this, levelManager, "levelManager");
  CurrencyManager* currency = NeedReference(*this, currencyManager, "currencyManager");
  Character* character = PlayerCharacter();
  cb::Transform* body = player ? &player->transform() : nullptr;
  float scale = 1;
  for (const GlobalKey& g : kGlobalKeys) {
    switch (g.slot) {
      case Slot::CurrentLevel:
        if (levels) levels->currentLevel = store.GetInt(g.key);
        break;
      case Slot::Coins:
        // Added to the scene's count (0 at start-up), through AddCoins so the texts follow.
        if (currency) currency->AddCoins(store.GetInt(g.key));
        break;
      case Slot::PositionX:
        if (body)
          body->SetPosition({store.GetFloat("PlayerPositionX"), kLoadedPlayerHeight, store.GetFloat("PlayerPositionZ")});
        break;
      case Slot::PositionY:
      case Slot::PositionZ: break;
      case Slot::HubFloat: this->*g.field = store.GetFloat(g.key); break;
      case Slot::GangMembers: currentGangMemberAmount = static_cast<float>(store.GetInt(g.key)); break;
      case Slot::PlayerHealth:
        if (character) character->health = store.GetFloat(g.key);
        break;
      case Slot::PlayerScale: scale = store.GetFloat(g.key); break;
    }
  }
  LoadShoulderGuns();
  if (body) body->SetLocalScale({scale, scale, scale});
  if (currency) PayOfflineIncome(store.GetString(kCurrentTimeKey), prefs->clock(), *currency);
  RefreshPlayerHealthBar();
  UpdateStatTexts();
  return true;
}

// The gang income of the time since the save, in local date-times: the stamp's and now's. An
// absent or unreadable stamp, a clock set back or an interval of 0 pays nothing, and the saved
// timer stands.
void GameManagers::PayOfflineIncome(const std::string& stamp, const cb::Clock& clock, CurrencyManager& currency) {
  const std::optional<int64_t> value = cb::ParseTimeStamp(stamp);
  const std::optional<cb::LocalTicks> saved = value ? cb::DecodeTimeStamp(*value, clock) : std::nullopt;
  if (!saved) return;
  const cb::LocalTicks now = cb::LocalTicksAt(clock.Now(), clock);
  const double elapsed = static_cast<double>(now - *saved) / static_cast<double>(cb::kTicksPerSecond);
  const int64_t payouts = OfflinePayoutCount(elapsed, coinGainTimeInterval);
  if (payouts <= 0) return;
  AddManyCoins(currency, OfflineIncome(payouts, GangPayout()));
  gangCoinGenerationTimer = 0;
}

}  // namespace cagebreak
