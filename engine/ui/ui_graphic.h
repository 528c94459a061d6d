#pragma once
// What UI images and texts share: a colour, and whether the element takes the pointer.
// A graphic needs a UIRect on its object; without one it draws nothing and takes nothing.
#include "engine/core/component.h"
#include "engine/math/color.h"

namespace cb {

class UIGraphic : public Component {
  CB_COMPONENT(UIGraphic, Component)

 public:
  Color color = Color::White();
  // Whether the pointer can land on it (a hit test finds it and it covers what lies behind).
  bool raycastTarget = true;

 protected:
  UIGraphic() = default;  // only images and texts are placed in scenes
};

}  // namespace cb
