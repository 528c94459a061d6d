/*
 * Sets a fighter up, applies the table row of its type and picks its target each frame. Start
 * binds the hub and the character, lists the fighter with the hub and calls ChangeAIType, which
 * writes the row's settings and then starts its movement routine and attack loop. The character's
 * restart flag links those routines to Update: once it is raised and a game is in progress, Update
 * re-enables the fighter and applies the type again. Update also sets currentTarget, from the
 * player for an ally and through SpotPlayer for the rest, and the movement routines act on it.
 */
#include "game/ai/ai_controller.h"

#include <algorithm>
#include <string_view>

#include "engine/anim/animation_controller.h"
#include "engine/core/scene.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/ui_group.h"
#include "game/ai/ai_type_table.h"
#include "game/audio/ragdoll_fall_sound_player.h"
#include "game/audio/sound_manager.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/combat/field_of_view.h"
#include "game/flow/game_managers.h"
#include "game/player/player_controller.h"
#include "game/player/yaw_turn.h"
#include "game/ui/ui_fade_out.h"

namespace cagebreak {

// spottedCandidates_ is left out because SpotPlayer clears it before each use, so it carries no
// state worth describing.
void AIController::Describe(cb::TypeBuilder<AIController>& t) {
  CB_FIELD(t, gameManagers);
  CB_FIELD(t, aiType);
  CB_FIELD(t, navigationAgent);
  CB_FIELD(t, bulletSpawnPosition);
  CB_FIELD(t, allyFreeTrigger);
  CB_FIELD(t, weapon);
  CB_FIELD(t, meleeWeapon);
  CB_FIELD(t, meleeWeaponTrail);
  CB_FIELD(t, rocketLauncher);
  CB_FIELD(t, character);
  CB_FIELD(t, characterToMeleeDamage);
  CB_FIELD(t, currentAllyFollowPoint);
  CB_FIELD(t, canCirclePlayer);
  CB_FIELD(t, currentlyMarching);
}

// Helpers --------------------------------------------------------------------------------------

// The helpers below resolve each handle once: the routines call them every frame.
cb::AnimationController* AIController::Animator() const {
  const Character* c = character.get();
  return c ? c->animator() : nullptr;
}

// Does nothing without a character or an animator, so callers need no check of their own.
void AIController::SetAnimatorBool(const char* name, bool value) const {
  if (cb::AnimationController* a = Animator()) a->SetBool(name, value);
}

cb::NavAgent* AIController::EnabledAgent() const {
  cb::NavAgent* agent = navigationAgent.get();
  return agent && agent->enabled() ? agent : nullptr;
}

void AIController::ClearPathIfEnabled() const {
  if (cb::NavAgent* agent = EnabledAgent()) agent->ResetPath();
}

// The movement routines use this as their loop condition, so raising the restart flag, ending the
// game or deactivating the character makes them wind down.
bool AIController::Playing() const {
  const GameManagers* hub = gameManagers.get();
  const Character* c = hub && hub->gameInProgress ? character.get() : nullptr;
  return c && !c->restartTrigger && c->active;
}

// Without a navigation service the answer is false, which callers treat as a point off the mesh:
// an approaching ally then stands still.
bool AIController::NavPointNear(cb::Vec3 position, float maxDistance, int32_t areaMask) const {
  cb::NavigationSystem* nav = scene().FindService<cb::NavigationSystem>();
  return nav && nav->SamplePosition(position, maxDistance, areaMask);
}

void AIController::HideWeapons() {
  // All three are optional on a fighter template.
  if (meleeWeapon) meleeWeapon->SetActive(false);
  if (weapon) weapon->SetActive(false);
  if (rocketLauncher) rocketLauncher->SetActive(false);
}

float AIController::MaximumHealthOf(AIType type) const {
  return gameManagers ? Read(*gameManagers, ParametersOf(type).maximumHealth) : 0.0f;
}

// Start-up ---------------------------------------------------------------------------------------

// A fighter cloned into a section can touch the floor or a neighbour in the physics step
// before its first frame; its character and fall-sound player get the hub now so those
// contacts find it. Start looks it up again, as every fighter's start-up does.
void AIController::Created() {
  cb::SceneObject* hub = scene().FindWithTag("GameManagers");
  GameManagers* gm = hub ? hub->GetComponent<GameManagers>() : nullptr;
  // The hub is handed over only when both ends exist; Start does the warning.
  if (!gm || !character) return;
  character->gameManagers = gm;
  if (character->ragdollFallSoundPlayer) character->ragdollFallSoundPlayer->gameManagers = gm;
}

void AIController::Start() {
  if (cb::SceneObject* hub = scene().FindWithTag("GameManagers")) gameManagers = hub->GetComponent<GameManagers>();
  if (!gameManagers) {
    WarnMissingReference(*this, "gameManagers");
    return;
  }
  if (!character) {
    WarnMissingReference(*this, "character");
    return;
  }
  GameManagers& gm = *gameManagers;
  Character& c = *character;
  c.gameManagers = &gm;
  if (c.fieldOfView) c.fieldOfView->gameManagers = &gm;
  if (c.ragdollFallSoundPlayer) c.ragdollFallSoundPlayer->gameManagers = &gm;

  bool ally = aiType == AIType::Ally;
  if (c.characterHealthBar)
    c.characterHealthBar->color = ally ? gm.characterHealthBarForegroundColor : gm.aiCharacterHealthBarForegroundColor;
  if (c.characterHealthBarBackground)
    c.characterHealthBarBackground->color =
        ally ? gm.characterHealthBarBackgroundColor : gm.aiCharacterHealthBarBackgroundColor;

  // A fighter that starts inactive stands still: an enemy loses its agent until Update's restart
  // step turns it back on, while an ally keeps its agent.
  if (!c.active) {
    if (!ally && navigationAgent) navigationAgent->SetEnabled(false);
    SetAnimatorBool("Stopped", true);
  }
  // Membership is tested by handle to the scene object, so a fighter already in a list is not
  // entered twice.
  cb::Ref<cb::SceneObject> self(&sceneObject());
  auto listed = [&](const std::vector<cb::Ref<cb::SceneObject>>& list) {
    return std::find(list.begin(), list.end(), self) != list.end();
  };
  // An enemy is listed only if it starts active, whereas an ally is listed even while it waits to
  // be freed.
  if (c.active && !ally && !listed(gm.enemies)) gm.enemies.push_back(self);
  if (ally) {
    if (!listed(gm.allies)) {
      gm.allies.push_back(self);
      if (Character* player = gm.PlayerCharacter()) player->UpdateDisplayedHealthRelatedInformation();
    }
  }
  if (allyFreeTrigger) allyFreeTrigger->SetEnabled(ally);
  // This comes after the hub and character are bound because it starts routines that read both. It
  // leaves health alone, so UpdateHealth fills it here; a later re-application in Update keeps
  // whatever health the fighter has left.
  ChangeAIType(aiType);
  UpdateHealth();
}

// Per frame ---------------------------------------------------------------------------------------

void AIController::Update() {
  GameManagers* hub = gameManagers.get();
  Character* self = character.get();
  if (!hub || !self) return;  // warned at start
  GameManagers& gm = *hub;
  Character& c = *self;
  // The flag is raised again on each inactive frame, so the restart step below runs on the first
  // frame that finds the character active and a game in progress.
  if (!c.active) {
    sceneObject().SetName("AllyDeactivated");
    c.restartTrigger = true;
    HideWeapons();
    return;
  }
  // The agent, body and animator are restored before ChangeAIType, since the routines it starts
  // steer only through an enabled agent.
  if (c.restartTrigger && gm.gameInProgress) {
    if (navigationAgent) navigationAgent->SetEnabled(true);
    if (c.mainBody) c.mainBody->isKinematic = false;
    SetAnimatorBool("Stopped", false);
    if (aiType != AIType::Ally && c.characterCanvas)
      c.characterCanvas->Fade(true, gm.deathCharacterCanvasFadeOutTime);
    SetEnabled(true);
    if (c.fieldOfView) c.fieldOfView->SetEnabled(true);
    ChangeAIType(aiType);
    c.restartTrigger = false;
  }
  // An ally never looks for targets itself: it copies the player's. With no target it returns
  // before turning, which leaves its facing to the FollowPlayer routine.
  if (aiType == AIType::Ally) {
    Character* player = gm.PlayerCharacter();
    c.currentTarget = player ? player->currentTarget : cb::Ref<cb::SceneObject>();
    if (!c.currentTarget) return;
    TurnTowardsYaw(transform(), c.currentTarget->transform().position(), gm.cameraLookAtSpeed,
                   scene().time().deltaTime());
    return;
  }
  // The cry's clip, when the scene has a sound manager; SpotPlayer names a missing one only
  // when it has something to play. The clip is handed on by reference: a copy would count its
  // shared asset up and down for every fighter every frame.
  const float spotAngle = Read(gm, ParametersOf(aiType).spotAngle);
  if (SoundManager* sounds = gm.soundManager.get())
    SpotPlayer(spotAngle, sounds->enemySpotsPlayer, gm.volumeEnemySpotsPlayer);
  else
    SpotPlayer(spotAngle, SoundManager::Clip(), gm.volumeEnemySpotsPlayer);
}

// Filters what the field of view reports, plays the cry, then takes the closest candidate, turns
// towards it and sets the view angle. With no candidates both the target and the melee victim are
// dropped, so an old target does not outlive its sighting.
void AIController::SpotPlayer(float enemySpotAngle, const cb::AssetRef<cb::SoundClip>& soundToPlay, float volume) {
  // Each handle is resolved once: a fighter runs this every frame.
  GameManagers* hub = gameManagers.get();
  Character* self = character.get();
  if (!hub || !self) return;
  GameManagers& gm = *hub;
  Character& c = *self;
  auto nothingInSight = [&] {
    c.currentTarget = nullptr;
    characterToMeleeDamage = nullptr;
  };
  FieldOfView* view = c.fieldOfView.get();
  if (!view || view->visibleTargets.empty()) return nothingInSight();
  PlayerController* player = gm.player.get();
  // A player inside the base empties the candidate list for this fighter, which makes it forget
  // its target even if something is in view.
  bool playerInBase = player && player->inBase;
  // Compared as views, so a name of another length is told apart without reading it.
  static constexpr std::string_view kFighterNames[] = {"Enemy",      "CageGuardian", "Boss",         "AllyDeactivated",
                                                       "Ally",       "EnemyMelee",   "EnemyPeasant", "EnemyRocketLauncher"};
  std::vector<cb::Ref<cb::SceneObject>>& candidates = spottedCandidates_;
  candidates.clear();
  if (!playerInBase) {
    for (const auto& seen : view->visibleTargets) {
      const cb::SceneObject* object = seen.get();
      if (!object) continue;
      // Fighters are told apart by object name, the same names ChangeAIType gives them. A type
      // with a new name must be added to the list above, or other fighters would accept it as a
      // target.
      const std::string_view name = object->name();
      if (std::none_of(std::begin(kFighterNames), std::end(kFighterNames),
                       [&](std::string_view n) { return name == n; }))
        candidates.push_back(seen);
    }
  }
  if (candidates.empty()) return nothingInSight();
  cb::SceneObject* target = c.currentTarget.get();
  // Tested against the old target, before the reassignment below: a fighter already holding the
  // player does not cry again.
  if (!(target && player && target == &player->sceneObject())) {
    if (SoundManager* sounds = SoundManagerOf(gm)) sounds->PlaySound(&c, soundToPlay, volume);
  }
  c.currentTarget = gm.GetClosestEnemy(candidates, &sceneObject());
  target = c.currentTarget.get();
  if (!target) return;
  TurnTowardsYaw(transform(), target->transform().position(), gm.cameraLookAtSpeed, scene().time().deltaTime());
  // Written only once a target has been picked; losing the target does not put the former angle
  // back.
  view->viewAngle = enemySpotAngle;
}

// Types -------------------------------------------------------------------------------------------

void AIController::UpdateHealth() {
  if (character) character->health = MaximumHealthOf(aiType);
}

// Keeps the share of health across a type change. aiType must already be the new type: 50 health
// of an old maximum of 100 becomes 50 * 200 / 100 = 100 under a new maximum of 200. A fighter that
// was EnemyPatrolMelee keeps its health figure unscaled.
void AIController::UpdateAndSetRightHealth(AIType oldAiType) {
  if (!character || oldAiType == AIType::EnemyPatrolMelee) return;
  float oldMaximum = MaximumHealthOf(oldAiType);
  // A zero old maximum is a tuning gap; rescaling by it would give infinity or NaN health.
  if (oldMaximum == 0) return;
  character->health = character->health * MaximumHealthOf(aiType) / oldMaximum;
}

// Stops no routine that is still running, so callers use it at start-up or when the movement
// routine has ended or is about to; otherwise two would steer one fighter.
void AIController::ChangeAIType(AIType newType) {
  aiType = newType;
  if (!gameManagers || !character) return;
  GameManagers& gm = *gameManagers;
  const AITypeParameters& row = ParametersOf(newType);
  std::string name = row.name;
  // An ally that already carries the waiting name keeps it when its type is applied again.
  if (newType == AIType::Ally && sceneObject().name() == "AllyDeactivated") name = "AllyDeactivated";
  UpdateAccordingToAIType(*character, row.uiGroupAlpha, name, ReadSize(gm, row.size), Read(gm, row.speed),
                          row.weaponActive, row.meleeActive, row.rocketLauncherActive, row.isMeleePatrol,
                          row.isMelee, row.isPeasant, row.stoppingDistance, Read(gm, row.viewRadius),
                          row.material ? gm.*row.material : cb::AssetRef<cb::Material>(), row.applyMaterial);
  switch (row.movement) {
    case MovementRoutine::FollowPlayer: StartRoutine(FollowPlayer()); break;
    case MovementRoutine::SpotAndFollowPlayer: StartRoutine(SpotAndFollowPlayer()); break;
    case MovementRoutine::CircleAroundPlayer: StartRoutine(CircleAroundPlayer()); break;
    case MovementRoutine::RandomPatrol: StartRoutine(RandomPatrol(row.patrolBecomes, newType)); break;
  }
  // The attack loops come from the hub but are started on this component, and they get a handle to
  // the character rather than a reference.
  cb::Ref<Character> self = character;
  switch (row.loop) {
    case AttackLoop::None: break;
    case AttackLoop::Shoot: StartRoutine(gm.ShootObject(self, Read(gm, row.loopDelay), row.shooterName)); break;
    case AttackLoop::Melee:
      StartRoutine(gm.MeleeAttackObject(self, Read(gm, row.loopDelay), Read(gm, row.meleeDistance)));
      break;
  }
}

void AIController::UpdateAccordingToAIType(Character& c, float uiGroupAlpha, const std::string& name, cb::Vec3 size,
                                           float speed, bool weaponActive, bool meleeActive,
                                           bool rocketLauncherActive, bool isMeleePatrol, bool isMelee,
                                           bool isPeasant, float stoppingDistance, float viewRadius,
                                           const cb::AssetRef<cb::Material>& materialToApply, bool applyMaterial) {
  // Cleared before ChangeAIType starts the new routines: with the flag still up Playing() is
  // false, and they would end at once.
  c.restartTrigger = false;
  // The overhead display is written directly here, not faded; a fighter without one skips it.
  if (c.characterCanvas && c.characterCanvas->uiGroup) {
    c.characterCanvas->uiGroup->alpha = uiGroupAlpha;
    c.characterCanvas->uiGroup->blocksRaycasts = false;
  }
  // The name is more than a label, since SpotPlayer filters targets by it.
  sceneObject().SetName(name);
  c.transform().SetLocalScale(size);
  if (navigationAgent) navigationAgent->speed = speed;
  if (weapon) weapon->SetActive(weaponActive);
  if (meleeWeapon) meleeWeapon->SetActive(meleeActive);
  if (rocketLauncher) rocketLauncher->SetActive(rocketLauncherActive);
  SetAnimatorBool("MeleePatrol", isMeleePatrol);
  SetAnimatorBool("Melee", isMelee);
  SetAnimatorBool("Peasant", isPeasant);
  if (navigationAgent) navigationAgent->stoppingDistance = stoppingDistance;
  if (c.fieldOfView) c.fieldOfView->viewRadius = viewRadius;
  // Reads the member rather than a parameter, so aiType has to be set before this call, as
  // ChangeAIType does.
  SetAnimatorBool("IsBoss", aiType == AIType::Boss);
  if (allyFreeTrigger) allyFreeTrigger->SetEnabled(aiType == AIType::Ally);
  if (applyMaterial) {
    // An ally not yet active wears the hub's deactivated material instead of its row's. When
    // applyMaterial is false the current material stays.
    bool waitingAlly = aiType == AIType::Ally && !c.active;
    c.ApplyMaterial(waitingAlly && gameManagers ? gameManagers->deactivatedAllyMaterial : materialToApply);
  }
}

}  // namespace cagebreak
