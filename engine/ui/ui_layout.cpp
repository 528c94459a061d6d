/*
 * Turns anchors, pivot, size and local transform into an area in the parent's units and a frame
 * for the children. A layout starts from CanvasRoot's area and frame, then passes each LayOutRect
 * result on as the parent of the next rectangle down.
 */
#include "engine/ui/ui_layout.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/ui_canvas.h"

namespace cb {

UILaidOut LayOutRect(const UIRect& rect, const UIRectArea& parent, const UIFrame& parentFrame) {
  UILaidOut out;
  out.parentFrame = parentFrame;
  Vec2 ps = parent.size();
  Vec2 a0{parent.min.x + ps.x * rect.anchorMin.x, parent.min.y + ps.y * rect.anchorMin.y};
  Vec2 a1{parent.min.x + ps.x * rect.anchorMax.x, parent.min.y + ps.y * rect.anchorMax.y};
  // With a parent 200 wide, anchors 0 and 1 and a sizeDelta of -20, the width is 180.
  Vec2 size = (a1 - a0) + rect.sizeDelta;
  out.anchorPoint = {a0.x + (a1.x - a0.x) * rect.pivot.x, a0.y + (a1.y - a0.y) * rect.pivot.y};
  Vec3 local = rect.transform().localPosition();
  Vec2 pivotPoint = out.anchorPoint + Vec2{local.x, local.y};
  out.area.min = {pivotPoint.x - size.x * rect.pivot.x, pivotPoint.y - size.y * rect.pivot.y};
  out.area.max = out.area.min + size;
  // Local scale about the pivot: p -> pivot + (p - pivot) * s.
  Vec3 s = rect.transform().localScale();
  // This offset keeps the pivot still: for pivot 100 and scale 2 it is -100, and 100 * 2 - 100 is
  // 100 again.
  UIFrame aboutPivot{{s.x, s.y}, {pivotPoint.x * (1 - s.x), pivotPoint.y * (1 - s.y)}};
  out.frame = parentFrame.Then(aboutPivot);
  return out;
}

UIRoot CanvasRoot(const UICanvas& canvas, Vec2 screen) {
  UIRoot root;
  if (canvas.renderMode == CanvasRenderMode::ScreenSpace) {
    // Pixels per canvas unit: at 2, a screen 1080 wide lays out as 540 units.
    float k = canvas.ScaleFactor(screen);
    root.area = {{0, 0}, screen / k};
    root.frame = {{k, k}, {0, 0}};
    return root;
  }
  // The frame stays the identity here, and the area is placed so that the pivot falls on the
  // plane's origin.
  Vec2 size = canvas.worldSize, pivot{0.5f, 0.5f};
  if (const UIRect* own = canvas.GetComponent<UIRect>()) {
    size = own->sizeDelta;
    pivot = own->pivot;
  }
  root.area.min = {-size.x * pivot.x, -size.y * pivot.y};
  root.area.max = root.area.min + size;
  return root;
}

Vec2 UIScreenSize(const Scene& scene) {
  if (const Input* input = scene.FindService<Input>()) return input->screenSize();
  return {static_cast<float>(Input::kDefaultScreenWidth), static_cast<float>(Input::kDefaultScreenHeight)};
}

}  // namespace cb
