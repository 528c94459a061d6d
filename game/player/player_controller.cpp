/*
 * Drives the player through one update per frame and a set of trigger contacts. The update settles
 * whether play is on, moves the player relative to the camera, ramps the speed factor, and then
 * picks a target and turns towards it. Movement therefore sees the target chosen in the frame
 * before. Contacts act on the current section, the shop screens and waiting allies, mostly through
 * the shared game managers. Start has to hand those managers to the character before its shooting
 * routine begins.
 */
#include "game/player/player_controller.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/mesh/renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/ui_group.h"
#include "game/ai/ai_controller.h"
#include "game/audio/ragdoll_fall_sound_player.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/combat/field_of_view.h"
#include "game/combat/shoulder_gun_spawn_point.h"
#include "game/flow/game_managers.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_manager.h"
#include "game/player/controller_manager.h"
#include "game/player/directional_tracker.h"
#include "game/player/yaw_turn.h"
#include "game/ui/ui_fade_out.h"
#include "game/ui/ui_manager.h"

namespace cagebreak {

namespace {
// The UI group of a shop panel's fader (UIManager.shop or .gangShop); nullptr while the hub
// has no UI manager or the panel is unset, which counts as closed.
cb::UIGroup* PanelGroup(const GameManagers& gm, cb::Ref<UIFadeOut> UIManager::*panel) {
  // The panel is chosen by a pointer to member, so one lookup serves both shops.
  const UIManager* ui = gm.uiManager.get();
  const UIFadeOut* fader = ui ? (ui->*panel).get() : nullptr;
  return fader ? fader->uiGroup.get() : nullptr;
}

void SwitchScreen(GameManagers& gm, Screen screen, bool shopToggle) {
  if (UIManager* ui = NeedReference(gm, gm.uiManager, "uiManager")) ui->SwitchScreen(screen, shopToggle);
}
}  // namespace

void PlayerController::Describe(cb::TypeBuilder<PlayerController>& t) {
  CB_FIELD(t, gameManagers);
  CB_FIELD(t, controllerManager);
  CB_FIELD(t, movementSpeed);
  CB_FIELD(t, accelerate);
  CB_FIELD(t, accelerateSpeed);
  CB_FIELD(t, moving);
  CB_FIELD(t, inBase);
  CB_FIELD(t, direction);
  CB_FIELD(t, activeController);
  CB_FIELD(t, playerCamera);
  CB_FIELD(t, bulletSpawnPosition);
  CB_FIELD(t, weapon);
  CB_FIELD(t, character);
  CB_FIELD(t, normilizedDirection);
  CB_FIELD(t, tracker);
  CB_FIELD(t, shoulderGunSpawnPoints);
  CB_FIELD(t, aiFollowPointParent);
  CB_FIELD(t, aiFollowPoints);
  CB_FIELD(t, shoulderGunSpawnPointsHolder);
}

namespace {
// This is a squared length, so it stands for a difference of 1e-5. It serves both direction
// vectors and colours.
constexpr float kEqualSquared = 1e-10f;  // vectors closer than this count as equal
}

// Start-up ---------------------------------------------------------------------------------------

void PlayerController::Start() {
  if (!gameManagers) {
    WarnMissingReference(*this, "gameManagers");
    return;
  }
  GameManagers& gm = *gameManagers;
  if (character) {
    Character& c = *character;
    // The character's parts take their managers, colours and view radius from here, so values set
    // on them beforehand are overwritten.
    c.gameManagers = &gm;
    if (c.characterHealthBar) c.characterHealthBar->color = gm.characterHealthBarForegroundColor;
    if (c.characterHealthBarBackground) c.characterHealthBarBackground->color = gm.characterHealthBarBackgroundColor;
    if (c.fieldOfView) {
      c.fieldOfView->viewRadius = gm.playerSpotRadius;
      c.fieldOfView->gameManagers = &gm;
    }
    if (c.ragdollFallSoundPlayer) c.ragdollFallSoundPlayer->gameManagers = &gm;
  } else {
    WarnMissingReference(*this, "character");
  }
  movementSpeed = gm.playerSpeed;
  // Allies fill the points in this order (nearest the back first).
  std::sort(aiFollowPoints.begin(), aiFollowPoints.end(), [](const auto& a, const auto& b) {
    // An unset point sorts as if it stood at world z 0, which keeps the ordering consistent.
    float za = a ? a->transform().position().z : 0.0f;
    float zb = b ? b->transform().position().z : 0.0f;
    return za < zb;
  });
  // Runs after the sort, so the points are handed over in ascending z.
  for (const auto& point : aiFollowPoints) gm.FollowPointNotTaken(point, nullptr);
  PlayerController* hubPlayer = gm.player.get();
  if (hubPlayer && hubPlayer->aiFollowPointParent)
    hubPlayer->aiFollowPointParent->transform().SetPosition(transform().position());
  if (character) StartRoutine(gm.ShootObject(character, gm.playerShootDelay, "Player"));
}

// Per frame ---------------------------------------------------------------------------------------

LevelController* PlayerController::CurrentLevelController() const {
  if (!gameManagers || !gameManagers->levelManager) return nullptr;
  return gameManagers->levelManager->currentLevelController.get();
}

void PlayerController::Update() {
  if (!gameManagers || !character) return;  // warned at start
  GameManagers& gm = *gameManagers;
  Character& c = *character;
  // Idle frames stop here, so the last target and movement direction stay as they were until play
  // resumes.
  if (!gm.gameInProgress || !c.active) {
    c.restartTrigger = true;
    if (weapon) weapon->SetActive(false);
    if (c.mainBody) c.mainBody->isKinematic = true;
    return;
  }
  if (c.mainBody) c.mainBody->isKinematic = false;
  if (weapon) weapon->SetActive(true);

  // Without a current section (or its barrier) the base test keeps its last answer.
  if (LevelController* level = CurrentLevelController()) {
    if (level->baseDoorBarrier)
      inBase = transform().position().z >= level->baseDoorBarrier->transform().position().z;
    else
      WarnMissingReference(*level, "baseDoorBarrier");
  }
  if (aiFollowPointParent) aiFollowPointParent->transform().SetPosition(transform().position());
  if (activeController) {
    // The step uses the factor left by the previous frame: from a standstill with the factor at 0,
    // the first frame covers no distance.
    Movement();
    Accelerate();
  }
  // The trigger is set on idle frames and cleared here, so a return to play starts one routine
  // instead of one per frame. It takes playerCurrentShootDelay, where Start uses playerShootDelay.
  if (c.restartTrigger && gm.gameInProgress) {
    c.restartTrigger = false;
    StartRoutine(gm.ShootObject(character, gm.playerCurrentShootDelay, "Player"));
  }

  // Clearing the target matters to Movement, which turns the player along the walking direction
  // only while there is none.
  if (!c.fieldOfView || c.fieldOfView->visibleTargets.empty()) {
    c.currentTarget = nullptr;
    return;
  }
  std::vector<cb::Ref<cb::SceneObject>> candidates;
  // Allies are told apart by object name alone, so renaming those objects would make them targets.
  for (const auto& seen : c.fieldOfView->visibleTargets)
    if (seen && seen->name() != "Ally" && seen->name() != "AllyDeactivated") candidates.push_back(seen);
  if (candidates.empty()) {
    c.currentTarget = nullptr;
    return;
  }
  c.currentTarget = gm.GetClosestEnemy(candidates, &sceneObject());
  if (!c.currentTarget) return;
  TurnTowardsYaw(transform(), c.currentTarget->transform().position(), gm.cameraLookAtSpeed,
                 scene().time().deltaTime());
  c.fieldOfView->viewAngle = gm.playerSpotAngle;
}

void PlayerController::Movement() {
  if (!playerCamera) {
    WarnMissingReference(*this, "playerCamera");
    return;
  }
  cb::Vec3 f = playerCamera->transform().forward();
  cb::Vec3 r = playerCamera->transform().right();
  // Dropping y and normalising afterwards keeps the camera's pitch out of the speed: a forward of
  // (0, -0.87, 0.5) flattens to (0, 0, 0.5) and becomes (0, 0, 1).
  f.y = 0;
  r.y = 0;
  // Without a controller manager the direction keeps its last value.
  if (controllerManager) direction = controllerManager->inputDirection;
  else WarnMissingReference(*this, "controllerManager");
  normilizedDirection = r.Normalized() * direction.x + f.Normalized() * direction.y;
  if (!gameManagers->gameInProgress || !character->active) return;
  float dt = scene().time().deltaTime();
  // With speed 6, factor 0.5 and a frame of 0.02 s the step is 0.06 units.
  transform().SetPosition(transform().position() + normilizedDirection * (dt * movementSpeed * accelerate));
  // While there is a target, facing is left to the turn in Update; turning here as well would pull
  // the body two ways.
  if (!character->currentTarget && direction.SqrLength() >= kEqualSquared) {
    // The flattened right vector is used as it is; the new forward is normalised below.
    cb::Vec3 forward = r * direction.x + f.Normalized() * direction.y;
    // A camera looking straight down with a vertical joystick gives no forward: keep facing.
    if (forward.SqrLength() >= kEqualSquared) transform().LookAtOffset(forward.Normalized());
  }
}

void PlayerController::Accelerate() {
  float dt = scene().time().deltaTime();
  if (moving) {
    // The clamp keeps the last step from overshooting: 0.95 plus 0.02 s at rate 4 would be 1.03
    // and becomes 1.
    if (accelerate < 1) accelerate = std::min(accelerate + dt * accelerateSpeed, 1.0f);
  } else {
    // The ramp down does not make the player coast. Letting go also zeroes the joystick direction,
    // so the step is zero whatever factor remains; a quick new touch starts from that remainder.
    if (accelerate > 0) accelerate = std::max(accelerate - dt * accelerateSpeed, 0.0f);
  }
}

// Sections ------------------------------------------------------------------------------------------

int PlayerController::SectionIndexOf(const cb::SceneObject& object) const {
  if (!gameManagers || !gameManagers->levelManager) return -1;
  const cb::SceneObject* ancestor = &object;
  // Four steps lead from the object to its great-great-grandparent. An object with fewer levels
  // above it ends at null and yields -1, and an extra level in the section's hierarchy would make
  // the lookup miss.
  for (int i = 0; i < 4 && ancestor; ++i) ancestor = ancestor->parent();
  const LevelController* section = ancestor ? ancestor->GetComponent<LevelController>() : nullptr;
  return section ? gameManagers->levelManager->IndexOf(section) : -1;
}

bool PlayerController::InCurrentLevel(const cb::SceneObject& object) const {
  return gameManagers && gameManagers->levelManager &&
         SectionIndexOf(object) == gameManagers->levelManager->currentLevel;
}

// Contacts ------------------------------------------------------------------------------------------

void PlayerController::OnTriggerEnter(cb::Collider& other) {
  if (!gameManagers) return;
  GameManagers& gm = *gameManagers;
  cb::SceneObject& o = other.sceneObject();
  if (o.CompareTag("WinTrigger") && InCurrentLevel(o) && gm.gameInProgress) {
    if (LevelController* level = CurrentLevelController()) level->DisableSelf(false);
    // Clearing this also blocks a second win, since the test above requires a game in progress.
    gm.gameInProgress = false;
    gm.StartRoutine(gm.WinRoutine(1.5f));
  }
  // The door and healing contacts need neither a running game nor a match with the current
  // section.
  if (o.CompareTag("BaseDoorOpen")) {
    if (LevelController* level = CurrentLevelController()) level->ToggleBaseDoor(false);
  }
  if (o.CompareTag("HealPlayer")) gm.HealPlayer();
  if (o.CompareTag("FreeAlly")) FreeAlly(o);
}

void PlayerController::FreeAlly(cb::SceneObject& volume) {
  GameManagers& gm = *gameManagers;
  // The volume must be a direct child of the ally's object. Anything but an inactive ally is
  // ignored, so a freed one cannot be freed twice.
  AIController* a = volume.parent() ? volume.parent()->GetComponent<AIController>() : nullptr;
  if (!a || a->aiType != AIType::Ally || !a->character || a->character->active) return;
  // Only a body still wearing the waiting colour can be freed.
  const auto& renderers = a->character->meshRenderers;
  const cb::Material* worn = !renderers.empty() && renderers[0] ? renderers[0]->material() : nullptr;
  const cb::Material* waiting = gm.deactivatedAllyMaterial.get();
  if (!worn || !waiting) return;
  cb::Color d{worn->color.r - waiting->color.r, worn->color.g - waiting->color.g, worn->color.b - waiting->color.b,
              worn->color.a - waiting->color.a};
  // Alpha counts too. One 8-bit step in a single channel is about 0.0039, or 1.5e-5 squared, which
  // is already too different.
  if (d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a >= kEqualSquared) return;
  // The section is looked up from the ally's object, because the volume sits one level deeper and
  // its fourth ancestor would be a different object.
  if (!InCurrentLevel(a->sceneObject()) || !gm.gameInProgress) return;
  // Update skips this name when it gathers targets, so the freed ally is not aimed at.
  a->sceneObject().SetName("Ally");
  if (character) character->ShowPopUpText(gm.cageTextColor, "+1", gm.cageTextFont);
  a->character->active = true;
  // This refreshes the player's own display, after the ally has become active.
  if (character) character->UpdateDisplayedHealthRelatedInformation();
}

void PlayerController::OnTriggerStay(cb::Collider& other) {
  if (!gameManagers || !character) return;
  GameManagers& gm = *gameManagers;
  const cb::SceneObject& o = other.sceneObject();
  bool playing = character->active && gm.gameInProgress;
  if (o.tag() == "BaseShop" && playing) {
    cb::UIGroup* panel = PanelGroup(gm, &UIManager::shop);
    // The contact repeats while the player stands in the zone. Healing and the screen request
    // repeat with it until the panel blocks raycasts; an unset panel never does.
    if (!(panel && panel->blocksRaycasts)) {
      gm.HealPlayer();
      SwitchScreen(gm, Screen::Shop, true);
    }
  }
  if (o.tag() == "GangShop" && playing) {
    cb::UIGroup* panel = PanelGroup(gm, &UIManager::gangShop);
    if (!(panel && panel->blocksRaycasts)) {
      gm.HealPlayer();
      SwitchScreen(gm, Screen::GangShop, true);
    }
  }
}

void PlayerController::OnTriggerExit(cb::Collider& other) {
  if (!gameManagers) return;
  GameManagers& gm = *gameManagers;
  const cb::SceneObject& o = other.sceneObject();
  // A panel still fading in (alpha up, not yet blocking) counts as open: leaving closes it.
  auto open = [](const cb::UIGroup* panel) { return panel && (panel->alpha > 0 || panel->blocksRaycasts); };
  // Leaving the zone with the panel closed leaves the current screen alone.
  if (o.CompareTag("BaseShop") && open(PanelGroup(gm, &UIManager::shop))) SwitchScreen(gm, Screen::Hud, false);
  if (o.CompareTag("GangShop") && open(PanelGroup(gm, &UIManager::gangShop))) SwitchScreen(gm, Screen::Hud, false);
  // Counterpart of the enter contact, which passes false; it acts on whichever section is current
  // at the moment of leaving.
  if (o.CompareTag("BaseDoorOpen")) {
    if (LevelController* level = CurrentLevelController()) level->ToggleBaseDoor(true);
  }
}

}  // namespace cagebreak
