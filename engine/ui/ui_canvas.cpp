#include "engine/ui/ui_canvas.h"

#include <cmath>

#include "engine/math/scalar.h"

namespace cb {

const EnumInfo& EnumInfoOf(CanvasRenderMode) {
  static const EnumInfo info{"CanvasRenderMode", {{"ScreenSpace", 0}, {"WorldSpace", 1}}};
  return info;
}

void UICanvas::Describe(TypeBuilder<UICanvas>& t) {
  t.Field("renderMode", &UICanvas::renderMode);
  t.Field("referenceResolution", &UICanvas::referenceResolution);
  t.Field("matchWidthOrHeight", &UICanvas::matchWidthOrHeight);
  t.Field("sortingOrder", &UICanvas::sortingOrder);
  t.Field("worldSize", &UICanvas::worldSize);
}

float UICanvas::ScaleFactor(Vec2 screen) const {
  if (renderMode == CanvasRenderMode::WorldSpace) return 1;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float m = Clamp01(matchWidthOrHeight);
  float lw = std::log2(screen.x / referenceResolution.x);
  float lh = std::log2(screen.y / referenceResolution.y);
  return std::exp2(lw + (lh - lw) * m);
}

}  // namespace cb
