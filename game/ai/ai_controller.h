#pragma once
// The controller of every non-player fighter: ally, prisoner, enemy of any kind, boss. Its
// `aiType` decides everything that differs between kinds (game/ai/ai_type_table.h); this
// component applies a type, keeps the fighter in the hub's lists, picks its target every frame
// and re-applies the type whenever its routines have ended (the character's restart flag).
// The movement routines live in ai_movement.cpp.
#include <string>
#include <vector>

#include "engine/audio/sound_clip.h"
#include "engine/core/component.h"
#include "engine/fx/particle_effect.h"
#include "engine/math/vector.h"
#include "engine/mesh/material.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "game/ai/ai_type.h"

namespace cb {
class AnimationController;
}

namespace cagebreak {

class Character;
class GameManagers;
struct AITypeParameters;

class AIController : public cb::Component {
  CB_COMPONENT(AIController, cb::Component)
 public:
  cb::Ref<GameManagers> gameManagers;  // looked up by the "GameManagers" tag at start
  AIType aiType = AIType::Ally;
  cb::Ref<cb::NavAgent> navigationAgent;
  cb::Ref<cb::SceneObject> bulletSpawnPosition;  // not read: shots leave from the character's muzzle
  cb::Ref<cb::Collider> allyFreeTrigger;         // enabled only while the type is Ally
  cb::Ref<cb::SceneObject> weapon;               // optional, shown per type
  cb::Ref<cb::SceneObject> meleeWeapon;          // optional, shown per type
  cb::Ref<cb::ParticleEffect> meleeWeaponTrail;
  cb::Ref<cb::SceneObject> rocketLauncher;  // optional, shown per type
  cb::Ref<Character> character;
  cb::Ref<Character> characterToMeleeDamage;       // victim of the swing in progress
  cb::Ref<cb::SceneObject> currentAllyFollowPoint;  // the follow point this ally holds
  bool canCirclePlayer = true;
  bool currentlyMarching = false;

  void Created() override;
  void Start() override;
  void Update() override;

  void SpotPlayer(float enemySpotAngle, const cb::AssetRef<cb::SoundClip>& soundToPlay, float volume);
  void UpdateHealth();
  void UpdateAndSetRightHealth(AIType oldAiType);
  void ChangeAIType(AIType newType);
  void UpdateAccordingToAIType(Character& character, float uiGroupAlpha, const std::string& name,
                               cb::Vec3 size, float speed, bool weaponActive, bool meleeActive,
                               bool rocketLauncherActive, bool isMeleePatrol, bool isMelee,
                               bool isPeasant, float stoppingDistance, float viewRadius,
                               const cb::AssetRef<cb::Material>& materialToApply, bool applyMaterial);

  // Movement routines (ai_movement.cpp).
  cb::Routine FollowPlayer();
  cb::Routine SpotAndFollowPlayer();
  cb::Routine CircleAroundPlayer();
  cb::Routine RandomPatrol(AIType typeToChangeTo, AIType originalType);

  // The maximum health of a type, read from the hub (0 without one).
  float MaximumHealthOf(AIType type) const;
  // The melee weapon, gun and rocket launcher deactivated (each optional on a template).
  void HideWeapons();

 private:
  cb::AnimationController* Animator() const;
  void SetAnimatorBool(const char* name, bool value) const;
  // The agent, when it exists and is enabled.
  cb::NavAgent* EnabledAgent() const;
  void ClearPathIfEnabled() const;
  bool Playing() const;  // game in progress, restart flag clear, character active
  bool NavPointNear(cb::Vec3 position, float maxDistance, int32_t areaMask) const;

  // SpotPlayer's list of what it may target, kept so the per-frame pick allocates nothing.
  std::vector<cb::Ref<cb::SceneObject>> spottedCandidates_;
};

}  // namespace cagebreak
