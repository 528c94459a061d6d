/*
 * Runs one mounted gun as two parts that meet in shared fields. The per-frame update picks the
 * target, turns the gun to it and stores it in currentTarget; a firing routine sleeps between
 * shots and fires at whatever target is stored when it wakes. A routine that ends raises
 * restartTrigger, and the next update that finds the game in progress and the player active lowers
 * it and starts a new routine. Settings are reached through the player's character, so without one
 * the gun neither aims nor fires.
 */
#include "game/combat/shoulder_gun.h"

#include "engine/core/scene.h"
#include "game/audio/sound_manager.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/combat/field_of_view.h"
#include "game/combat/firing_loops.h"
#include "game/flow/game_managers.h"
#include "game/player/yaw_turn.h"
#include "game/ui/base_shop_panel_controller.h"
#include "game/ui/ui_manager.h"

namespace cagebreak {

void ShoulderGun::Describe(cb::TypeBuilder<ShoulderGun>& t) {
  CB_FIELD(t, restartTrigger);
  CB_FIELD(t, currentShootDelaySetTrigger);
  CB_FIELD(t, currentShootDelay);
  CB_FIELD(t, muzzleFlash);
  CB_FIELD(t, fieldOfView);
  CB_FIELD(t, playerCharacter);
  CB_FIELD(t, animator);
  CB_FIELD(t, currentTarget);
  CB_FIELD(t, bulletSpawnPosition);
}

GameManagers* ShoulderGun::Hub() const {
  const Character* player = playerCharacter.get();
  return player ? player->gameManagers.get() : nullptr;
}

bool ShoulderGun::PlayerActive() const {
  const Character* player = playerCharacter.get();
  return player && player->active;
}

void ShoulderGun::Start() {
  // A delay that is already marked as set is kept, so an upgraded gun does not fall back to the
  // base delay.
  if (!currentShootDelaySetTrigger) {
    if (GameManagers* gm = Hub()) currentShootDelay = gm->playerShootDelay;
    else WarnMissingReference(*this, "playerCharacter");
    // Marked even when the hub was missing; the delay then stays at the value it had.
    currentShootDelaySetTrigger = true;
  }
  StartRoutine(ShoulderGunShoot(currentShootDelay, "Player"));
}

void ShoulderGun::Update() {
  GameManagers* gm = Hub();
  if (!gm || !gm->gameInProgress || !PlayerActive()) return;
  if (restartTrigger) {
    // Lowered before the new loop starts, because that loop waits for as long as the flag is up.
    restartTrigger = false;
    StartRoutine(ShoulderGunShoot(currentShootDelay, "Player"));
  }
  std::vector<cb::Ref<cb::SceneObject>> candidates;
  if (FieldOfView* eyes = fieldOfView.get()) {
    for (const cb::Ref<cb::SceneObject>& seen : eyes->visibleTargets) {
      const cb::SceneObject* o = seen.get();
      // The scan's list may still hold objects that have since gone.
      if (!o) continue;
      const std::string& name = o->name();
      // Friends are told apart by object name alone, so renaming the player or an ally makes it a
      // target.
      if (name != "Ally" && name != "AllyDeactivated" && name != "Player") candidates.push_back(seen);
    }
  }
  if (candidates.empty()) {
    // Clearing the target is also what makes a running loop end after its next wait.
    currentTarget = nullptr;
    return;
  }
  // Closeness is measured from the hub's own position, not from the gun; the last argument just
  // leaves this gun's object out.
  currentTarget = gm->GetClosestEnemy(candidates, &sceneObject());
  if (!currentTarget) return;
  TurnTowardsYaw(transform(), currentTarget->transform().position(), gm->cameraLookAtSpeed,
                 scene().time().deltaTime());
  if (FieldOfView* eyes = fieldOfView.get()) eyes->viewAngle = gm->playerSpotAngle;
}

bool ShoulderGun::FireOnce(GameManagers& gm, const std::string& name) {
  const PlayerShot shot = ChoosePlayerShot(gm, gm.shoulderGunRocketShootProbability);
  cb::SceneObject* projectile = InstantiateObjectAndLookAtTarget(
      scene(), shot.projectile, bulletSpawnPosition.get(), currentTarget.get());
  // Every shot of a gun refreshes the displays, whatever it fired.
  if (UIManager* ui = NeedReference(gm, gm.uiManager, "uiManager")) ui->UpdateStatTexts();
  // Reached even when no projectile was made, since the null check comes after it.
  UpdateBaseShopPanelTexts(gm);
  if (!projectile) return false;
  LinkProjectile(*projectile, gm, currentTarget, name);
  if (cb::ParticleEffect* flash = muzzleFlash.get()) flash->Play();
  if (cb::AnimationController* a = animator.get()) a->SetTrigger("Shoot");
  if (SoundManager* sounds = SoundManagerOf(gm))
    sounds->PlaySound(playerCharacter.get(), sounds->playerShoot, gm.volumePlayerShoot);
  // Left unchanged on the failure path above, where the caller returns without reading it.
  lastShotWasRocket_ = shot.rocket;
  if (shot.rocket)
    SetProjectileFlight(*projectile, gm.playerRocketSpeed, gm.playerRocketRange);
  else
    SetProjectileFlight(*projectile, gm.playerBulletSpeed, gm.playerBulletRange);
  return true;
}

// Both arguments are copies held by the routine: the name outlives the caller's temporary string,
// and a changed currentShootDelay takes effect only with the next loop.
cb::Routine ShoulderGun::ShoulderGunShoot(float delay, std::string name) {
  auto ready = [this] {
    const GameManagers* gm = Hub();
    return currentTarget && gm && gm->gameInProgress && !restartTrigger && PlayerActive();
  };
  while (!ready()) co_await cb::NextFrame();
  for (;;) {
    co_await cb::WaitForSeconds(kPauseBeforeAttack);
    co_await cb::WaitForSeconds(delay);
    // Fetched again after the waits, as the player or hub may have gone meanwhile.
    GameManagers* gm = Hub();
    if (!gm) co_return;
    // With the player inactive the shot is skipped, but the loop goes on as long as the checks
    // below pass.
    if (currentTarget && PlayerActive()) {
      if (!FireOnce(*gm, name)) {
        restartTrigger = true;
        co_return;
      }
      // A rocket ends the loop; the next frame's update starts a new one.
      if (lastShotWasRocket_) {
        restartTrigger = true;
        co_return;
      }
    }
    if (!gm->gameInProgress || restartTrigger || !currentTarget) {
      restartTrigger = true;
      co_return;
    }
  }
}

}  // namespace cagebreak
