/*
 * Describes the canvas fields and enum names for reflection, and computes the scale from canvas
 * units to screen pixels.
 */
#include "engine/ui/ui_canvas.h"

#include <cmath>

#include "engine/math/scalar.h"

namespace cb {

const EnumInfo& EnumInfoOf(CanvasRenderMode) {
  static const EnumInfo info{"CanvasRenderMode", {{"ScreenSpace", 0}, {"WorldSpace", 1}}};
  return info;
}

void UICanvas::Describe(TypeBuilder<UICanvas>& t) {
  CB_FIELD(t, renderMode);
  CB_FIELD(t, referenceResolution);
  CB_FIELD(t, matchWidthOrHeight);
  CB_FIELD(t, sortingOrder);
  CB_FIELD(t, worldSize);
}

float UICanvas::ScaleFactor(Vec2 screen) const {
  if (renderMode == CanvasRenderMode::WorldSpace) return 1;
  // Guards the divisions and logarithms below, which have no finite result for a zero size.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float m = Clamp01(matchWidthOrHeight);
  float lw = std::log2(screen.x / referenceResolution.x);
  float lh = std::log2(screen.y / referenceResolution.y);
  // For 540x960 shown on 1080x960 with a match of 0.5, lw = 1 and lh = 0, giving 2^0.5, about
  // 1.41.
  return std::exp2(lw + (lh - lw) * m);
}

}  // namespace cb
