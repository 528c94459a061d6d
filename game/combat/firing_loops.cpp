/*
 * Creates aimed projectiles and runs the timed loops by which fighters shoot or strike. In
 * ShootObject, each shot picks a template by the shooter's name, clones it at the muzzle, links it
 * to the target and the hub, then sets its flight values by who is shooting. MeleeAttackObject
 * creates no projectile: it records the victim and triggers the swing animation. Both loops share
 * one readiness test and one end test, and the character's restart flag ends a loop as well as
 * holding back one that is waiting to begin.
 */
#include "game/combat/firing_loops.h"

#include "engine/core/scene.h"
#include "engine/mesh/renderer.h"
#include "game/ai/ai_controller.h"
#include "game/audio/sound_manager.h"
#include "game/authoring_warning.h"
#include "game/combat/bullet.h"
#include "game/combat/character.h"
#include "game/combat/destroy_after_time.h"
#include "game/combat/move_in_direction.h"
#include "game/flow/game_managers.h"
#include "game/ui/ui_manager.h"
#include "game/ui/base_shop_panel_controller.h"

namespace cagebreak {

cb::SceneObject* InstantiateObjectAndLookAtTarget(cb::Scene& scene,
                                                  const cb::AssetRef<cb::TemplateAsset>& projectile,
                                                  const cb::SceneObject* position,
                                                  const cb::SceneObject* target) {
  // A missing target is allowed, unlike a missing template or muzzle: the projectile then keeps
  // the identity rotation.
  if (!projectile || !position) return nullptr;
  const cb::Vec3 from = position->transform().position();
  // Facing the target's aim point with world up, as a root object would after LookAt; a
  // target at the muzzle itself leaves the identity.
  cb::Quat facing = cb::Quat::Identity();
  if (target) {
    // Positions are raised to body height: a target at (0, 0, 10) is aimed at as (0, 1.5, 10), so
    // a muzzle at height 1.5 fires level.
    const cb::Vec3 aim = target->transform().position() + cb::Vec3{0, kAimHeight, 0};
    if (!(aim == from)) facing = cb::Quat::LookRotation(aim - from, cb::Vec3::Up());
  }
  return &scene.Instantiate(*projectile, from, facing);
}

PlayerShot ChoosePlayerShot(GameManagers& gm, int32_t rocketProbability) {
  // The draw is made only once the damage allows rockets and rockets are possible at all.
  if (gm.playerCurrentDamage >= gm.minimumRocketShootingDamage && rocketProbability != 0 &&
      gm.scene().random().Range(0, rocketProbability) == 0)
    return {gm.enemyRocketLauncherBulletTemplate, true, false};
  // Reached when the rocket was ruled out or its draw failed. With a rocketProbability of 5 the
  // draw gives 0 to 4 and only 0 makes a rocket, so damage high enough for both kinds still fires
  // mostly fire bullets.
  if (gm.playerCurrentDamage >= gm.minimumFireBulletShootingDamage) return {gm.fireBullet, false, false};
  return {gm.playerBulletTemplate, false, true};
}

void SetProjectileFlight(cb::SceneObject& projectile, float speed, float lifetime) {
  // Each part is optional: a projectile without a mover or a lifetime component keeps whatever its
  // template gives it.
  if (auto* mover = projectile.GetComponent<MoveInDirection>()) mover->moveSpeed = speed;
  if (auto* life = projectile.GetComponent<DestroyAfterTime>()) life->timeToDestroyAfter = lifetime;
}

cb::SceneObject* LinkProjectile(cb::SceneObject& projectile, GameManagers& gm,
                                const cb::Ref<cb::SceneObject>& target, const std::string& name) {
  // The bullet is reached through the lifetime component's link, so a projectile without that
  // component or link gets no target to look at.
  if (auto* life = projectile.GetComponent<DestroyAfterTime>())
    if (life->bullet) life->bullet->transformToLookAt = target;
  if (auto* mover = projectile.GetComponent<MoveInDirection>()) mover->gameManagers = &gm;
  cb::SceneObject* body = projectile.child(0);
  if (body) body->SetName(name);
  return body;
}

namespace {

// Waits (a frame at a time) until the character has a target, the game is on and no restart
// is pending; false when the character or the hub has gone meanwhile.
bool ReadyToAttack(const cb::Ref<GameManagers>& hub, const cb::Ref<Character>& character) {
  // Dereferences both references without a test, so callers check hub and character first in the
  // same condition.
  return character->currentTarget && hub->gameInProgress && !character->restartTrigger;
}

// The loop's end check: raises the restart flag and says so when the loop must end.
bool LoopEnds(const cb::Ref<GameManagers>& hub, const cb::Ref<Character>& character) {
  // Also true when the target was lost during the delay. The flag raised below keeps ReadyToAttack
  // false, so a loop started for this character waits until something clears it.
  if (hub->gameInProgress && !character->restartTrigger && character->currentTarget) return false;
  character->restartTrigger = true;
  return true;
}

// PlayerShot widened to all shooters; the last flag marks the player's plain bullet, which
// FireOnce tints.
struct ShotKind {
  cb::AssetRef<cb::TemplateAsset> projectile;
  bool rocket = false;
  bool plainPlayerBullet = false;
};

// Goes by the name passed to the loop, not by the fighter's type. FireOnce takes flash, sound,
// speed and range from the type, so the two must agree or a projectile flies with another
// shooter's values.
ShotKind ChooseProjectile(GameManagers& gm, const std::string& name) {
  if (name == "Boss") return {gm.bossBulletTemplate};
  if (name == "Ally") return {gm.playerBulletTemplate};
  if (name == "EnemyRocketLauncher") return {gm.enemyRocketLauncherBulletTemplate, true};
  if (name != "Player") return {gm.enemyBulletTemplate};  // none, "Enemy" and any other
  const PlayerShot shot = ChoosePlayerShot(gm, gm.rocketShootingProbability);
  if (!shot.plain) return {shot.projectile, shot.rocket};
  // Only the player's own plain shots refresh the stat displays.
  if (UIManager* ui = NeedReference(gm, gm.uiManager, "uiManager")) ui->UpdateStatTexts();
  UpdateBaseShopPanelTexts(gm);
  return {shot.projectile, false, true};
}

// False when no projectile could be made: the loop then ends with the restart flag raised.
bool FireOnce(GameManagers& gm, Character& shooter, const std::string& name) {
  const ShotKind shot = ChooseProjectile(gm, name);
  cb::SceneObject* projectile = InstantiateObjectAndLookAtTarget(
      gm.scene(), shot.projectile, shooter.bulletSpawnPosition.get(), shooter.currentTarget.get());
  // Without a template or a muzzle every later shot would fail too, so the loop is ended through
  // the restart flag rather than retried.
  if (!projectile) {
    shooter.restartTrigger = true;
    return false;
  }
  cb::SceneObject* body = LinkProjectile(*projectile, gm, shooter.currentTarget, name);
  if (shot.plainPlayerBullet && body)
    if (auto* look = body->GetComponent<cb::MeshRenderer>())
      look->OwnMaterial().color = kPlainPlayerBulletColor;

  // A fighter without an AI controller shoots like a plain enemy.
  const AIType type = shooter.isPlayer() ? AIType::Enemy : shooter.fighterType();
  // The rocket launcher has its own flash and does not fall back to the ordinary one when it is
  // unset.
  const cb::Ref<cb::ParticleEffect>& flash = !shooter.isPlayer() && type == AIType::EnemyRocketLauncher
                                                 ? shooter.rocketMuzzleFlash
                                                 : shooter.muzzleFlash;
  if (flash) flash->Play();
  shooter.SetLayerWeightOn(1);
  if (cb::AnimationController* a = shooter.animator()) a->SetTrigger("Shoot");

  SoundManager* sounds = SoundManagerOf(gm);
  // The clips are members of the sound manager, so callers must test `sounds` before naming one;
  // the test in here comes too late for that.
  auto play = [&](const SoundManager::Clip& clip, float volume) -> cb::SceneObject* {
    return sounds ? sounds->PlaySound(&shooter, clip, volume) : nullptr;
  };
  if (shooter.isPlayer()) {
    if (sounds) play(sounds->playerShoot, gm.volumePlayerShoot);
    // Fire bullets and plain bullets share the bullet speed and range; only a rocket takes the
    // rocket values.
    if (shot.rocket)
      SetProjectileFlight(*projectile, gm.playerRocketSpeed, gm.playerRocketRange);
    else
      SetProjectileFlight(*projectile, gm.playerBulletSpeed, gm.playerBulletRange);
    return true;
  }
  switch (type) {
    case AIType::Ally:
      if (sounds) play(sounds->allyShoot, gm.volumeAllyShoot);
      SetProjectileFlight(*projectile, gm.allyBulletSpeed, gm.allyBulletRange);
      break;
    case AIType::Enemy:
      if (sounds) play(sounds->enemyShoot, gm.volumeEnemyShoot);
      SetProjectileFlight(*projectile, gm.enemyBulletSpeed, gm.enemyBulletRange);
      break;
    case AIType::EnemyRocketLauncher:
      if (sounds) {
        play(sounds->rocketLauncherShoot, gm.volumeRocketLauncherShoot);
        // The flight sound rides on the rocket and goes with it.
        if (cb::SceneObject* fly = play(sounds->rocketLauncherFly, gm.volumeRocketLauncherFly)) {
          // Looped so that the sound lasts for the whole flight, however long the range makes it.
          if (auto* source = fly->GetComponent<cb::SoundSource>()) source->loop = true;
          fly->SetParent(projectile, false);
          // Zeroed after the parenting, because the local position is measured from the new
          // parent; this puts the sound at the rocket's centre.
          fly->transform().SetLocalPosition(cb::Vec3::Zero());
        }
      }
      SetProjectileFlight(*projectile, gm.enemyRocketLauncherBulletSpeed, gm.enemyRocketLauncherBulletRange);
      break;
    case AIType::Boss:
      if (sounds) play(sounds->bossShoot, gm.volumeBossShoot);
      SetProjectileFlight(*projectile, gm.bossBulletSpeed, gm.bossBulletRange);
      break;
    default:
      break;  // patrol types turn into their attacking type before they fire
  }
  return true;
}

}  // namespace

// The arguments are taken by value because the routine outlives the call that starts it. The
// references can become empty during any wait, which is why they are tested again after each one.
cb::Routine ShootObject(cb::Ref<GameManagers> hub, cb::Ref<Character> character, float delay,
                        std::string name) {
  while (hub && character && !ReadyToAttack(hub, character)) co_await cb::NextFrame();
  for (;;) {
    co_await cb::WaitForSeconds(kPauseBeforeAttack);
    co_await cb::WaitForSeconds(delay);
    if (!hub || !character) co_return;
    // An inactive character skips the shot but stays in the loop as long as it keeps its target.
    if (character->currentTarget && character->active) {
      if (!FireOnce(*hub, *character, name)) co_return;
    }
    if (LoopEnds(hub, character)) co_return;
  }
}

// Steps down by one and wraps: 3 gives 2, 2 gives 1, and 1 gives 0, which becomes 3. Strays are
// caught as well: 0 gives -1 and then 3, while 7 gives 6 and then 1.
int32_t NextMeleeAttackIndex(int32_t current) {
  int32_t i = current - 1;
  if (i >= 3) i = 1;
  if (i <= 0) i = 3;
  return i;
}

cb::Routine MeleeAttackObject(cb::Ref<GameManagers> hub, cb::Ref<Character> character,
                              float delay, float distance) {
  while (hub && character && !ReadyToAttack(hub, character)) co_await cb::NextFrame();
  for (;;) {
    // This second wait is missing from ShootObject: a target lost or a restart raised during the
    // short pause holds the strike back here instead of ending the loop.
    co_await cb::WaitForSeconds(kPauseBeforeAttack);
    while (hub && character && !ReadyToAttack(hub, character)) co_await cb::NextFrame();
    co_await cb::WaitForSeconds(delay);
    if (!hub || !character) co_return;
    // Read again after the delay, since the target may have changed or gone. With a threshold of
    // 4, a target 1.5 units away (2.25 squared) is struck and one exactly 2 units away is not.
    cb::SceneObject* target = character->currentTarget.get();
    // The distance is squared and compared with the threshold as it is given.
    if (target && character->active &&
        GameManagers::Distance(character->transform().position(), target->transform().position()) <
            distance) {
      cb::AnimationController* a = character->animator();
      const int32_t index = NextMeleeAttackIndex(a ? a->GetInteger("MeleeAttackIndex") : 0);
      AIController* controller = character->aiController.get();
      // Recorded before the animation is triggered, so the victim is known once the swing starts.
      // It becomes null when the target carries no Character.
      if (controller) controller->characterToMeleeDamage = target->GetComponent<Character>();
      if (a) {
        a->SetInteger("MeleeAttackIndex", index);
        a->SetTrigger("MeleeAttack");
      }
      // Only the trail and the swoosh are limited to this type; any other fighter running the loop
      // still swings.
      if (character->fighterType() == AIType::EnemyMelee) {
        if (controller && controller->meleeWeaponTrail) controller->meleeWeaponTrail->Play();
        if (SoundManager* sounds = SoundManagerOf(*hub))
          sounds->PlaySound(character.get(), sounds->meleeSwoosh, hub->volumeMeleeSwoosh);
      }
    }
    // A target that is merely out of reach does not end the loop; the distance is tried again
    // after the next delay.
    if (LoopEnds(hub, character)) co_return;
  }
}

}  // namespace cagebreak
