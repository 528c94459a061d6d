#pragma once
// The ears of the scene: put one on the camera or the player. Positional sources are heard
// from the active listener that was enabled first; without one they are heard from the
// world origin, facing +z.
#include "engine/core/component.h"

namespace cb {

class AudioListener : public Component {
  CB_COMPONENT(AudioListener, Component)
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cb
