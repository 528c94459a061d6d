#pragma once
// Clears the screen-blood overlay at once. The overlay is the hub's `cameraBlood` fader;
// Character::ShowCameraBlood fades it in and out. Nothing in the game calls
// TurnOffCameraBlood: an animation event or a control bound in the scene does.
#include "engine/core/component.h"

namespace cagebreak {

class GameManagers;

class CameraBlood : public cb::Component {
  CB_COMPONENT(CameraBlood, cb::Component)
 public:
  cb::Ref<GameManagers> gameManagers;

  // Alpha 0 without a fade. The input-blocking flag is left alone and a fade running on the
  // overlay's fader carries on from 0, so a hit taken while it was fading in still shows.
  void TurnOffCameraBlood();
};

}  // namespace cagebreak
