#pragma once
// A hidden window under SDL's offscreen video driver (EGL pbuffers on Mesa): real GL without
// a display. Tests that use it say "Offscreen" in their names.
#include <cstdlib>

#include "engine/render/game_view.h"

namespace cb {

inline WindowOptions OffscreenWindow(int width = 540, int height = 960) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o;
  o.width = width;
  o.height = height;
  o.hidden = true;
  o.vsync = false;
  return o;
}

}  // namespace cb
