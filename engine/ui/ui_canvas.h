#pragma once
// The root of a piece of UI. A screen-space canvas covers the whole screen and scales its
// contents from a reference resolution to the screen; a world-space canvas is a flat panel in
// the world (a fighter's overhead health bar), placed by its transform, and measured in its
// own units (its transform's scale turns them into world units).
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace cb {

enum class CanvasRenderMode : int32_t { ScreenSpace = 0, WorldSpace = 1 };
const EnumInfo& EnumInfoOf(CanvasRenderMode);

class UICanvas : public Component {
  CB_COMPONENT(UICanvas, Component)

 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
  // The screen the layout was made for; a screen of another size scales it.
  Vec2 referenceResolution{540, 960};
  // 0: scale by width, 1: by height, in between: a blend (in log space, so halving one side
  // and doubling the other cancels out).
  float matchWidthOrHeight = 0.5f;
  // Screen-space canvases draw in this order, higher on top; ties in creation order.
  int32_t sortingOrder = 0;
  // World-space canvases only: the panel's size in canvas units when the canvas object has
  // no UIRect of its own.
  Vec2 worldSize{100, 100};

  // Screen pixels per canvas unit on a screen of `screen` pixels (1 for world space).
  float ScaleFactor(Vec2 screen) const;
};

}  // namespace cb
