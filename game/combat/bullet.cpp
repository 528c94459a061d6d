#include "game/combat/bullet.h"

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera_shake.h"
#include "game/audio/sound_manager.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/combat/combat_layers.h"
#include "game/combat/firing_loops.h"
#include "game/combat/move_in_direction.h"
#include "game/flow/game_managers.h"

namespace cagebreak {

void Bullet::Describe(cb::TypeBuilder<Bullet>& t) {
  CB_FIELD(t, moveInDirection);
  CB_FIELD(t, isRocket);
  CB_FIELD(t, transformToLookAt);
  CB_FIELD(t, rocketExplosionParticle);
  t.Operation("DestroySelf", &Bullet::DestroySelf);
}

cb::SceneObject& Bullet::projectileRoot() const {
  cb::SceneObject* parent = sceneObject().parent();
  return parent ? *parent : sceneObject();
}

namespace {
GameManagers* HubOf(const Bullet& bullet) {
  if (bullet.moveInDirection && bullet.moveInDirection->gameManagers)
    return bullet.moveInDirection->gameManagers.get();
  WarnMissingReference(bullet, "moveInDirection");
  return nullptr;
}
}  // namespace

void Bullet::Start() {
  if (!isRocket) return;
  if (cb::Collider* shape = GetComponent<cb::Collider>()) shape->isTrigger = false;
  GameManagers* gm = HubOf(*this);
  if (!gm) return;
  // The shooter has named the projectile by now: a component starts only after the
  // operation that cloned it has finished.
  if (sceneObject().name() == "Player")
    StartRoutine(LookAtTargetForSeconds(gm->playerRocketLookAtTime, gm->playerRocketLookAtSpeed));
  else
    StartRoutine(LookAtTargetForSeconds(gm->enemyRocketLookAtTime, gm->enemyRocketLookAtSpeed));
}

cb::Routine Bullet::LookAtTargetForSeconds(float seconds, float speed) {
  const double end = scene().time().time() + seconds;
  while (transformToLookAt && scene().time().time() < end) {
    cb::Transform& root = projectileRoot().transform();
    const cb::Quat from = root.rotation();
    root.LookAt(transformToLookAt->transform().position() + cb::Vec3{0, kAimHeight, 0});
    const cb::Quat to = root.rotation();
    root.SetRotation(from);
    // The whole rotation, pitch included: rockets turn in three dimensions.
    root.SetRotation(cb::Nlerp(from, to, speed * scene().time().deltaTime()));
    co_await cb::NextFrame();
  }
}

void Bullet::OnCollisionEnter(const cb::Collision& collision) {
  if (!isRocket) return;
  const cb::SceneObject& hit = collision.sceneObject();
  if (hit.layer() != kWallLayer && hit.layer() != kPlayerLayer) return;
  GameManagers* gm = HubOf(*this);
  if (!gm) return;
  cb::SceneObject& root = projectileRoot();
  const bool playerRocket = sceneObject().name() == "Player";
  cb::PhysicsWorld& physics = scene().Service<cb::PhysicsWorld>();
  // Every rocket, the player's too, uses the enemy rocket's blast radius. The blast hurts
  // at most one fighter: the first suitable collider the sphere returns, alive or not.
  for (cb::Collider* c : physics.OverlapSphere(transform().position(), gm->enemyRocketExplosionRadius,
                                               cb::LayerMask::All())) {
    const cb::SceneObject& o = c->sceneObject();
    if (playerRocket) {
      if (hit.CompareTag("Player")) return;  // flies on through its own shooter
      if (o.CompareTag("AI")) {
        if (Character* victim = o.GetComponentInParent<Character>()) {
          DetachExplosion();  // the hit removes the projectile with everything under it
          victim->UpdateHealth(gm->playerCurrentDamage, &root, false);
        }
        break;
      }
    } else {
      if (hit.CompareTag("AI")) return;
      if (o.CompareTag("Player")) {
        if (Character* victim = o.GetComponentInParent<Character>()) {
          DetachExplosion();
          victim->DamagePlayerAllies(gm->enemyRocketLauncherCurrentDamage, &root);
        }
        break;
      }
    }
  }
  // The hit may have consumed the projectile, and the mover with it: the hub found above
  // still serves the explosion.
  Explode(gm);
}

void Bullet::OnTriggerEnter(cb::Collider& other) {
  if (isRocket) return;
  if (other.sceneObject().layer() == kWallLayer) {
    cb::SceneObject& root = projectileRoot();
    root.SetActive(false);
    scene().Destroy(&root);
  }
}

void Bullet::DetachExplosion() {
  cb::ParticleEffect* explosion = rocketExplosionParticle.get();
  if (explosion && explosion->sceneObject().parent())
    explosion->sceneObject().SetParent(nullptr, true);
}

void Bullet::DestroySelf() { Explode(HubOf(*this)); }

void Bullet::Explode(GameManagers* gm) {
  DetachExplosion();
  if (cb::ParticleEffect* explosion = rocketExplosionParticle.get()) explosion->Play();
  if (gm) {
    if (cb::CameraImpulseSource* shake = gm->cameraImpulseSource.get())
      shake->GenerateImpulse(gm->cameraShakeImpulseForce);
    else
      WarnMissingReference(*gm, "cameraImpulseSource");
    if (SoundManager* sounds = SoundManagerOf(*gm))
      sounds->PlaySound(nullptr, sounds->rocketLauncherExplode, gm->volumeRocketLauncherExplode);
  }
  // Already gone when a hit consumed the projectile first: destroying twice is harmless.
  cb::SceneObject& root = projectileRoot();
  if (!root.destroyed()) {
    root.SetActive(false);
    scene().Destroy(&root);
  }
}

}  // namespace cagebreak
