#pragma once
// A UI image: its rectangle filled with the colour, times the image when one is set.
// The fill amount cuts the image from the right (health bars): 0.5 shows its left half.
#include "engine/core/asset.h"
#include "engine/math/scalar.h"
#include "engine/ui/image_asset.h"
#include "engine/ui/ui_graphic.h"

namespace cb {

class UIImage : public UIGraphic {
  CB_COMPONENT(UIImage, UIGraphic)

 public:
  AssetRef<ImageAsset> image;
  float fillAmount = 1.0f;  // 0..1

  void SetFillAmount(float f) { fillAmount = Clamp01(f); }
  // The fill as shown: clamped, and 0 for a NaN.
  float clampedFill() const { return fillAmount > 0 ? (fillAmount < 1 ? fillAmount : 1) : 0; }
};

}  // namespace cb
