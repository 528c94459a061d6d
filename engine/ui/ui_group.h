#pragma once
// A UI group: an alpha that multiplies everything beneath it, and two switches for the
// pointer. The fader drives alpha and blocksRaycasts; the game reads "is this panel open"
// from blocksRaycasts.
#include "engine/core/component.h"
#include "engine/math/scalar.h"

namespace cb {

class UIGroup : public Component {
  CB_COMPONENT(UIGroup, Component)

 public:
  // May be stepped past 0..1 by a fade; everything that shows or tests it clamps it.
  float alpha = 1.0f;
  // Buttons beneath take clicks; false greys them out of use but they still block.
  bool interactable = true;
  // The elements beneath take the pointer (and stop it reaching what lies behind); false
  // lets the pointer through as if they were not there.
  bool blocksRaycasts = true;
  // Starts a fresh chain: groups above this one do not apply beneath it.
  bool ignoreParentGroups = false;

  void SetAlpha(float a) { alpha = Clamp01(a); }
  float clampedAlpha() const { return Clamp01(alpha); }
};

}  // namespace cb
