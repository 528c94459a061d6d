#pragma once
// The scene's lighting: one directional light (the first active, enabled one; it shines
// along its transform's forward) and the render settings on the scene's settings object.
#include "engine/core/component.h"
#include "engine/math/color.h"

namespace cb {

class DirectionalLight : public Component {
  CB_COMPONENT(DirectionalLight, Component)

 public:
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1.0f;
  bool shadows = true;
};

class RenderSettings : public Component {
  CB_COMPONENT(RenderSettings, Component)

 public:
  // Light every surface gets whatever its facing: keeps the shadowed sides readable.
  Color ambientColor{0.42f, 0.45f, 0.52f, 1};
  // Shadows are drawn in a square of this many world units around what the camera looks at.
  float shadowDistance = 40.0f;
  bool drawGizmos = false;  // editor drawing of components (GizmoDrawer) in the game view
};

}  // namespace cb
