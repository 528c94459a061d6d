#pragma once
// Lay-out arithmetic shared by rectangles, hit tests and drawing. A frame maps a rectangle's
// own units to its canvas's root units: screen pixels on a screen-space canvas, the canvas
// plane on a world-space one. Only scale and offset: UI ignores rotation.
#include "engine/math/vector.h"
#include "engine/ui/ui_rect.h"

namespace cb {

class SceneObject;

struct UIFrame {
  Vec2 scale{1, 1};
  Vec2 offset;

  Vec2 Apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
  Vec2 Unapply(Vec2 p) const {
    return {scale.x != 0 ? (p.x - offset.x) / scale.x : 0, scale.y != 0 ? (p.y - offset.y) / scale.y : 0};
  }
  // This frame after `inner` (inner's units -> this frame's units -> root).
  UIFrame Then(const UIFrame& inner) const {
    return {{scale.x * inner.scale.x, scale.y * inner.scale.y}, Apply(inner.offset)};
  }
};

// One laid-out rectangle: its area in its parent's units, and the frames around it.
struct UILaidOut {
  UIRectArea area;     // in the parent's units
  Vec2 anchorPoint;    // where the pivot sits at local position zero, parent's units
  UIFrame parentFrame; // parent's units -> root
  UIFrame frame;       // own units (children's parent units) -> root
  // The area in root units, its own local scale applied.
  UIRectArea RootArea() const { return {frame.Apply(area.min), frame.Apply(area.max)}; }
};

// Lays out `rect` inside a parent of area `parent` with frame `parentFrame`.
UILaidOut LayOutRect(const UIRect& rect, const UIRectArea& parent, const UIFrame& parentFrame);

// The canvas root: its area and frame on a screen of `screen` pixels.
struct UIRoot {
  UIRectArea area;
  UIFrame frame;
};
UIRoot CanvasRoot(const UICanvas& canvas, Vec2 screen);

// The screen the UI lays out on: the Input service's screen when the scene has one, else the
// default portrait 540 x 960.
Vec2 UIScreenSize(const Scene& scene);

}  // namespace cb
