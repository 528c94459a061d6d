#pragma once
// The ears of the scene: put one on the camera or the player. Positional sources are heard
// from the active listener that was enabled first; without one they are heard from the
// world origin, facing +z.
#include "engine/core/component.h"

namespace cb {

class AudioListener : public Component {
  CB_COMPONENT(AudioListener, Component)
 public:
  // The level of the whole mix as these ears hear it (1: as the sources ask), where a scene
  // tunes its loudness; AudioSystem::SetMasterGain scales it further. Read while the
  // listener is the one heard from.
  float gain = 1;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cb
