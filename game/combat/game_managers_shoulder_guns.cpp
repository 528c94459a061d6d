// The hub's shoulder-gun operations: mounting, the fire-rate purchases that go to the guns once
// the player's own delay is at its limit, and taking every gun off at a reset.
#include "engine/core/scene.h"
#include "engine/math/number_text.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/combat/currency_manager.h"
#include "game/combat/shoulder_gun.h"
#include "game/combat/shoulder_gun_spawn_point.h"
#include "game/flow/game_managers.h"
#include "game/flow/growth_step.h"
#include "game/player/player_controller.h"

namespace cagebreak {

namespace {
// Points into the player controller's own list, so the result is good only while that controller
// exists and must not be stored.
const std::vector<cb::Ref<ShoulderGunSpawnPoint>>* MountsOf(const GameManagers& gm) {
  const PlayerController* p = gm.player.get();
  return p ? &p->shoulderGunSpawnPoints : nullptr;
}
}  // namespace

// Fills the first free mount in list order, one gun per call, and does nothing when all are taken.
void GameManagers::SpawnPlayerShoulderGun() {
  const auto* mounts = MountsOf(*this);
  if (!mounts) return;
  for (const cb::Ref<ShoulderGunSpawnPoint>& ref : *mounts) {
    ShoulderGunSpawnPoint* mount = ref.get();
    if (!mount || mount->childShoulderGun) continue;
    MountShoulderGun(*mount);
    return;
  }
}

// Returns nullptr, leaving the mount free, when no usable gun can be made.
ShoulderGun* GameManagers::MountShoulderGun(ShoulderGunSpawnPoint& mount) {
  if (!shoulderGunTemplate) {
    WarnMissingReference(*this, "shoulderGunTemplate");
    return nullptr;
  }
  cb::SceneObject& clone = scene().Instantiate(*shoulderGunTemplate, &mount.sceneObject());
  ShoulderGun* gun = clone.GetComponent<ShoulderGun>();
  if (!gun) {
    WarnMissingReference(*this, "shoulderGunTemplate");  // a template without its gun
    scene().Destroy(&clone);
    return nullptr;
  }
  gun->playerCharacter = PlayerCharacter();
  // This link is what marks the mount as taken; spawning, upgrading, counting and removal all go
  // by it.
  mount.childShoulderGun = gun;
  return gun;
}

// Buys one step for one gun per call: the first in mount order that is not yet at the minimum, so
// an earlier gun is finished before a later one improves. Returns false when nothing was mounted
// or upgraded.
bool GameManagers::UpgradeShoulderGuns() {
  const auto* mounts = MountsOf(*this);
  if (!mounts || mounts->empty()) return false;
  const ShoulderGunSpawnPoint* first = (*mounts)[0].get();
  if (first && !first->childShoulderGun) {
    SpawnPlayerShoulderGun();  // the first gun is free
    return true;
  }
  for (const cb::Ref<ShoulderGunSpawnPoint>& ref : *mounts) {
    const ShoulderGunSpawnPoint* mount = ref.get();
    ShoulderGun* gun = mount ? mount->childShoulderGun.get() : nullptr;
    // Exact equality is enough for a gun finished here, because the clamp below assigns this very
    // value.
    if (!gun || gun->currentShootDelay == playerMinimumShootDelay) continue;
    if (CurrencyManager* currency = NeedReference(*this, currencyManager, "currencyManager"))
      currency->coins -= cb::TruncToInt(fireRateUpgradeCurrentCost);
    // The price above and this step are used before they grow, so the raised values apply from the
    // next purchase on.
    gun->currentShootDelay -= fireRateUpgradeCurrentAmount;
    // The same shared step and price as the player's own fire-rate purchases.
    fireRateUpgradeCurrentAmount =
        GrowthStepUntruncated(fireRateUpgradeCurrentAmount, fireRateUpgradeIncreasePercentage);
    fireRateUpgradeCurrentCost = GrowthStep(fireRateUpgradeCurrentCost, fireRateUpgradeCostIncreasePercentage);
    gun->restartTrigger = true;
    if (gun->currentShootDelay > playerMinimumShootDelay) return true;
    // The last step may overshoot: a delay of 0.5 less 0.25 gives 0.25, which a minimum of 0.375
    // lifts back to 0.375. Reaching the minimum also mounts the next gun, if a mount is free, at
    // no further cost.
    gun->currentShootDelay = playerMinimumShootDelay;
    gun->restartTrigger = true;
    SpawnPlayerShoulderGun();
    return true;
  }
  return false;  // every mounted gun is at the minimum
}

// Counts links that still lead to a gun, so empty mounts and mounts that no longer exist add
// nothing.
int GameManagers::MountedShoulderGunCount() const {
  int count = 0;
  if (const auto* mounts = MountsOf(*this))
    for (const cb::Ref<ShoulderGunSpawnPoint>& ref : *mounts)
      if (ref && ref->childShoulderGun) ++count;
  return count;
}

void GameManagers::DestroyShoulderGuns() {
  const auto* mounts = MountsOf(*this);
  if (!mounts) return;
  for (const cb::Ref<ShoulderGunSpawnPoint>& ref : *mounts) {
    ShoulderGunSpawnPoint* mount = ref.get();
    if (!mount) continue;
    if (ShoulderGun* gun = mount->childShoulderGun.get()) {
      gun->sceneObject().SetActive(false);
      scene().Destroy(&gun->sceneObject());
    }
    // Cleared in the same pass, so the mount counts as free at once and a new gun can be spawned
    // on it.
    mount->childShoulderGun = nullptr;
  }
}

}  // namespace cagebreak
