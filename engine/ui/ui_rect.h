#pragma once
// A UI rectangle. Anchors are fractions of the parent rectangle; the transform's local
// position is the offset of the pivot from the anchor point, in canvas units (so animating
// the transform moves the UI); its local scale scales the rectangle about its pivot. UI
// ignores rotation.
//
// `position()` is where the pivot is on the screen, in pixels with the origin bottom-left:
// the pointer's space, which the game reads and writes (the joystick puts its ring under the
// finger). On world-space canvases it is the point in the canvas's own plane instead.
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace cb {

class UICanvas;
class UISystem;

struct UIRectArea {
  Vec2 min, max;
  Vec2 size() const { return max - min; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class UIRect : public Component {
  CB_COMPONENT(UIRect, Component)

 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  // Size beyond what the anchors span, in canvas units: with both anchors at one point it is
  // the whole size.
  Vec2 sizeDelta{100, 100};

  // The pivot in screen pixels (x, y) with the transform's local z.
  Vec3 position() const;
  void SetPosition(Vec3 screen);
  // The rectangle's size in canvas units (anchors resolved, local scale not applied).
  Vec2 size() const;
  float width() const { return size().x; }
  float height() const { return size().y; }
  // The rectangle on the screen in pixels (world-space canvases: in the canvas plane).
  UIRectArea ScreenArea() const;
  // The canvas this rectangle is laid out in, or nullptr when it sits under none.
  UICanvas* canvas() const;
};

}  // namespace cb
