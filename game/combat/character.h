#pragma once
// The component every fighter carries: the player and every ally or enemy. It holds the
// fighter's health and its references to body, effects and overhead UI, and applies what
// happens to a fighter in combat: damage (the hits aimed at the player go to its allies
// first), damage pop-ups with critical hits, death with its coin drop, the restored living
// body, and the fighter's contacts with bullets, cages, the boss door and coins.
//
// A character is the player's when `playerController` is set; otherwise it is an AI fighter
// and `aiController` is set. Every player/AI branch tests exactly that.
#include <string>
#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/audio/sound_source.h"
#include "engine/core/component.h"
#include "engine/fx/particle_effect.h"
#include "engine/mesh/material.h"
#include "engine/mesh/renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_receiver.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/font_asset.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/ai/ai_type.h"

namespace cagebreak {

class AIController;
class FieldOfView;
class GameManagers;
class PlayerController;
class RagdollFallSoundPlayer;
class SumoAnimController;
class UIFadeOut;

class Character : public cb::Component, public cb::ContactReceiver {
  CB_COMPONENT(Character, cb::Component)
 public:
  // Restart flag of the firing loop and movement routines: a loop that ends raises it, the
  // owner's per-frame work clears it and starts fresh ones. Running loops are never stopped.
  bool restartTrigger = false;
  cb::Ref<cb::SceneObject> currentTarget;  // none when nothing is in sight
  cb::Ref<cb::SceneObject> bulletSpawnPosition;  // the muzzle point
  cb::Ref<cb::SceneObject> rocketBulletSpawnPosition;
  cb::Ref<SumoAnimController> sumoAnimController;  // its animator is the fighter's
  cb::Ref<PlayerController> playerController;      // the player's only
  cb::Ref<AIController> aiController;              // AI fighters only
  cb::Ref<FieldOfView> fieldOfView;
  cb::Ref<cb::SoundSource> audioSource;
  cb::Ref<RagdollFallSoundPlayer> ragdollFallSoundPlayer;
  cb::Ref<GameManagers> gameManagers;
  std::vector<cb::Ref<cb::SceneObject>> enemyCirclePoints;
  std::vector<cb::Ref<cb::SceneObject>> enemyCirclePointParents;  // kept at this position
  cb::Ref<cb::SceneObject> originalPosition;  // optional
  std::vector<cb::Ref<cb::BodyRenderer>> meshRenderers;
  std::vector<cb::Ref<cb::RigidBody>> ragdollBodies;
  std::vector<cb::Ref<cb::Collider>> ragdollColliders;
  cb::Ref<cb::Collider> mainCollider;
  cb::Ref<cb::RigidBody> mainBody;
  cb::Ref<UIFadeOut> characterCanvas;  // faces the camera every frame
  cb::Ref<UIFadeOut> playerAllyAmountFadeOut;
  cb::Ref<cb::UIText> playerAllyAmount;
  cb::Ref<UIFadeOut> characterHealthBarFadeOut;
  cb::Ref<cb::UIImage> characterHealthBar;  // fill = health / maximum health
  cb::Ref<cb::UIImage> characterHealthBarBackground;
  cb::Ref<UIFadeOut> popUpFadeOut;
  cb::Ref<cb::UIText> popUpText;
  cb::Ref<cb::AnimationController> popUpTextAnimator;
  cb::Ref<cb::ParticleEffect> muzzleFlash;
  cb::Ref<cb::ParticleEffect> rocketMuzzleFlash;
  cb::Ref<cb::ParticleEffect> bloodParticle;
  cb::Ref<cb::ParticleEffect> deathParticle;  // its first child's effect takes the body colour
  bool active = false;  // alive and in combat
  float health = 0;

  bool isPlayer() const;
  // The fighter's animation controller; nullptr when the scene gives none.
  cb::AnimationController* animator() const;
  // The AI controller's type; a character without one (the player) fights as a plain enemy.
  AIType fighterType() const;

  // One hit. `objectToDestroy` is the projectile's root (none for a melee strike); `isAlly`
  // marks a hit diverted to an ally by DamagePlayerAllies.
  void UpdateHealth(float healthToSubtract, cb::SceneObject* objectToDestroy, bool isAlly);
  // A hit aimed at the player's side: the first living ally in list order takes it, else
  // the player. This component only supplies the hub.
  void DamagePlayerAllies(float damage, cb::SceneObject* objectToDestroy);
  // Animation events.
  void MeleeDamageCurrentTarget();
  void PlayFootstepSound(int32_t n);
  void SetLayerWeightOn(int32_t layer);
  void SetLayerWeightOff(int32_t layer);

  void SpawnCoins(int coinAmount, cb::Vec3 velocity);
  // Deaths; `force` is accepted and not used. A fighter's body vanishes and only the death
  // effect is seen; the player's, watched all along, stays and falls over where it stood.
  cb::Routine Die(float delay, cb::Vec3 force, cb::Ref<cb::SceneObject> sceneObjectToDestroy);
  cb::Routine DiePlayer(float delay, cb::Vec3 force);
  // The fallen player's model upright again (the level start revives it).
  void StandUp();
  void ToggleRagdoll(bool toggle, cb::Vec3 force);
  void ApplyMaterial(const cb::AssetRef<cb::Material>& materialToApply);
  // Every body renderer in `meshRenderers` enabled (shown) or disabled (hidden).
  void ShowBody(bool shown);
  // The player's overhead: the ally count while it has living allies, else the health bar.
  void UpdateDisplayedHealthRelatedInformation();
  // The allies that count there: listed, named "Ally" and active.
  static int FightingAllyCount(const GameManagers& gm);
  cb::Routine ShowCameraBlood();
  void ShowPopUpText(cb::Color textColor, const std::string& text,
                     const cb::AssetRef<cb::FontAsset>& textFont);

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerEnter(cb::Collider& other) override;
  void OnCollisionEnter(const cb::Collision& collision) override;

 private:
  void OnBulletContact(cb::SceneObject& bullet);
  void OnBossDoorContact(cb::SceneObject& door);
  void BeginDeath();  // what Die and DiePlayer share, up to the coins
  cb::Routine FallOver();
  cb::Quat standingModelRotation_ = cb::Quat::Identity();
  bool fallen_ = false;
  void FollowCirclePointParents();
  float MaximumHealth() const;
  // The canvas's last look rotation and the direction it was made for (compared by bits).
  cb::Vec3 canvasLookDirection_;
  cb::Quat canvasLook_;
  bool canvasLookKnown_ = false;
};

}  // namespace cagebreak
