#pragma once
// A cage holding one prisoner: a fighter whose character is not active, so it sits still and
// takes no part in combat. The player's character calls OpenCage when it touches the cage's
// opening volume (tagged "Cage"); the prisoner then walks out as a living fighter of its kind.
#include "engine/anim/animation_controller.h"
#include "engine/core/component.h"
#include "engine/physics/collider.h"

namespace cagebreak {

class AIController;

class Cage : public cb::Component {
  CB_COMPONENT(Cage, cb::Component)
 public:
  cb::Ref<cb::AnimationController> cageAnimator;      // bool "Opened"
  cb::Ref<cb::AnimationController> prisonerAnimator;  // bool "Stopped"
  cb::Ref<AIController> prisonerAIController;
  cb::Ref<cb::Collider> cageOpenTrigger;  // tagged "Cage"
  cb::Ref<cb::Collider> cageCollider;     // a trigger until opened, then solid
  cb::Ref<cb::SceneObject> aiSpawnPosition;

  // Opens for good: the open trigger goes off, so a second contact does nothing.
  void OpenCage();
};

}  // namespace cagebreak
