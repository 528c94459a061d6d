#pragma once
// The ears of the scene: put one on the camera or the player. Positional sources are heard
// from the first active listener (in creation order); without one they are heard from the
// world origin, facing +z.
#include "engine/core/component.h"

namespace cb {

class AudioListener : public Component {
  CB_COMPONENT(AudioListener, Component)
};

}  // namespace cb
