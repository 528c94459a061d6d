#include "game/player/sumo_anim_controller.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "game/ai/ai_controller.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/player/directional_tracker.h"
#include "game/player/player_controller.h"

namespace cagebreak {

void SumoAnimController::Describe(cb::TypeBuilder<SumoAnimController>& t) {
  CB_FIELD(t, animator);
  CB_FIELD(t, playerController);
  CB_FIELD(t, aiController);
}

void SumoAnimController::Update() {
  // Each handle resolved once: every fighter runs this every frame.
  cb::AnimationController* a = animator.get();
  if (!a) {
    WarnMissingReference(*this, "animator");
    return;
  }
  if (playerController)
    UpdatePlayer(*a);
  else
    UpdateAI(*a);
}

void SumoAnimController::UpdateAI(cb::AnimationController& own) {
  const AIController* ai = aiController.get();
  if (!ai) {
    WarnMissingReference(*this, "aiController");
    return;
  }
  if (cb::NavAgent* agent = ai->navigationAgent.get()) {
    // The squared speed, as the locomotion blend of the shipped controller expects.
    float squared = agent->velocity().SqrLength();
    own.SetFloat(speedParameter_, squared > 0 ? squared : 0);
  } else {
    WarnMissingReference(*this, "aiController.navigationAgent");
  }
  own.SetBool(targettedParameter_, false);
}

// Runs whether or not the player's character is alive: a dead player still runs its ramp
// down to a stand.
void SumoAnimController::UpdatePlayer(cb::AnimationController& own) {
  const PlayerController& player = *playerController;
  bool hasTarget = false;
  cb::AnimationController* targetted = nullptr;  // the controller reached through the character
  if (!player.character) {
    WarnMissingReference(player, "character");
  } else {
    hasTarget = static_cast<bool>(player.character->currentTarget);
    if (SumoAnimController* s = player.character->sumoAnimController.get()) targetted = s->animator.get();
    if (!targetted) WarnMissingReference(player, "character.sumoAnimController");
  }
  if (targetted) targetted->SetBool("Targetted", hasTarget);

  own.SetFloat("Speed", player.accelerate);
  cb::Vec3 body;  // walking direction seen from the body; only while aiming and walking
  if (hasTarget && player.moving) {
    if (player.tracker)
      body = player.tracker->normilizedDirection;
    else
      WarnMissingReference(player, "tracker");
  }
  own.SetFloat("directionX", body.x);
  own.SetFloat("directionY", body.z);
}

float SumoAnimController::GetPlayerSpeed() {
  cb::Vec3 now = transform().position();
  float moved = cb::Distance(playerCurrentPosition, now);
  playerCurrentPosition = now;
  float dt = scene().time().deltaTime();
  float full = playerController ? playerController->movementSpeed : 0;
  // A paused frame or a player with no speed set has no share to give.
  return dt > 0 && full > 0 ? moved / dt / full : 0;
}

}  // namespace cagebreak
