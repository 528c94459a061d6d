#pragma once
// A design aid for the scene editor: the path of something thrown from this object along its
// forward direction, bent down by `gravity`, drawn segment by segment until it meets a
// collider or runs out of segments. The meeting point is marked with a sphere, and an object
// tagged "Sponge" under it grows at every redraw. The running game never reads it.
#include "engine/core/component.h"
#include "engine/render/debug_draw.h"

namespace cb {
class Transform;
}

namespace cagebreak {

class CurveController : public cb::Component, public cb::GizmoDrawer {
  CB_COMPONENT(CurveController, cb::Component)
 public:
  int32_t raySteps = 0;   // the most segments drawn
  float stepLenght = 0;   // factor on the velocity at every step; 1 gives a plain ballistic path
  float gravity = 0;      // taken off the vertical velocity before each scaling

  void OnDrawGizmos(cb::DebugDraw& draw) override;
  // Grows the local scale by the frame time on each axis.
  void ScaleObject(cb::Transform& _object);
};

}  // namespace cagebreak
