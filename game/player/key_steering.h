#pragma once
// Steering without a finger: WASD or the arrow keys, or a game pad's left stick, give the
// direction the touch joystick would, in the same screen plane (x right, y up). Keys win over
// the stick when both are used; opposite keys cancel.
#include "engine/math/vector.h"

namespace cb {
class Input;
}

namespace cagebreak {

// A unit vector, or zero when nothing steers.
cb::Vec3 KeyOrPadDirection(const cb::Input& input);

}  // namespace cagebreak
