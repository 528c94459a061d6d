#pragma once
// Feeds a fighter's animation controller, every frame, the locomotion parameters: "Speed",
// whether the fighter aims ("Targetted"), and for the player the walking direction relative
// to its body while it aims ("directionX", "directionY", for strafing). Everything else that
// animates a fighter reaches the controller through `animator`.
//
// Exactly one of `playerController` and `aiController` is set.
#include "engine/anim/animation_controller.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace cagebreak {

class AIController;
class PlayerController;

class SumoAnimController : public cb::Component {
  CB_COMPONENT(SumoAnimController, cb::Component)
 public:
  cb::Ref<cb::AnimationController> animator;
  cb::Ref<PlayerController> playerController;  // the player only
  cb::Ref<AIController> aiController;          // AI fighters only

  void Update() override;

 private:
  // Both given what `animator` resolves to.
  void UpdateAI(cb::AnimationController& own);
  void UpdatePlayer(cb::AnimationController& own);
  // World units moved since the last call, per second, as a share of the player's full speed.
  float GetPlayerSpeed();

  cb::Vec3 playerCurrentPosition;
  // Every fighter sets these each frame, so each is found in the layout once.
  cb::AnimationParameter speedParameter_{"Speed"};
  cb::AnimationParameter targettedParameter_{"Targetted"};
};

}  // namespace cagebreak
