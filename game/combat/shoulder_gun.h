#pragma once
// An extra gun mounted on the player once its own fire rate has reached the limit. Each gun
// has its own vision cone and target, turns towards the target about the vertical axis only
// and fires the player's projectiles (named "Player") on its own delay.
//
// Firing loops follow the characters' restart protocol: a loop that ends raises
// `restartTrigger`, the per-frame update clears it and starts a fresh loop, and a running loop
// is never stopped. The constructor raises the flag and Start also starts a loop, so a new gun
// fires two loops side by side until it first loses its target.
#include <string>

#include "engine/anim/animation_controller.h"
#include "engine/core/component.h"
#include "engine/fx/particle_effect.h"

namespace cagebreak {

class Character;
class FieldOfView;
class GameManagers;

class ShoulderGun : public cb::Component {
  CB_COMPONENT(ShoulderGun, cb::Component)
 public:
  bool restartTrigger = true;
  // currentShootDelay already holds this gun's delay (set at its first start, or by a load).
  bool currentShootDelaySetTrigger = false;
  float currentShootDelay = 0;  // seconds between shots; playerShootDelay down to the minimum
  cb::Ref<cb::ParticleEffect> muzzleFlash;
  cb::Ref<FieldOfView> fieldOfView;
  cb::Ref<Character> playerCharacter;  // set when the gun is mounted
  cb::Ref<cb::AnimationController> animator;  // receives "Shoot"
  cb::Ref<cb::SceneObject> currentTarget;
  cb::Ref<cb::SceneObject> bulletSpawnPosition;  // the muzzle

  void Start() override;
  void Update() override;

  // The gun's firing loop: one shot every 0.015 s + `delay` while it has a target.
  cb::Routine ShoulderGunShoot(float delay, std::string name);

 private:
  // The hub, through the player's character; nullptr before the gun is mounted.
  GameManagers* Hub() const;
  bool PlayerActive() const;
  // False when no projectile could be made.
  bool FireOnce(GameManagers& gm, const std::string& name);
  // Set by FireOnce when the shot was a rocket: the loop ends after it.
  bool lastShotWasRocket_ = false;
};

}  // namespace cagebreak
