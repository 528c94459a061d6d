/*
 * Answers where a rectangle is and how big it is by laying out its ancestors afresh on every call,
 * so changes to anchors or transforms show at once and nothing needs invalidating. Under no
 * canvas, position and size fall back to the local position and sizeDelta, and the area is empty.
 */
#include "engine/ui/ui_rect.h"

#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_layout.h"

namespace cb {

void UIRect::Describe(TypeBuilder<UIRect>& t) {
  CB_FIELD(t, anchorMin);
  CB_FIELD(t, anchorMax);
  CB_FIELD(t, pivot);
  CB_FIELD(t, sizeDelta);
}

UICanvas* UIRect::canvas() const { return GetComponentInParent<UICanvas>(); }

namespace {

// Lays out every rectangle from the canvas down to `rect`; the canvas object's own rectangle
// is the canvas root itself.
bool LayOutChain(const UIRect& rect, UILaidOut& out) {
  UICanvas* canvas = rect.canvas();
  if (!canvas) return false;
  UIRoot root = CanvasRoot(*canvas, UIScreenSize(rect.scene()));
  if (&canvas->sceneObject() == &rect.sceneObject()) {
    out.area = root.area;
    out.parentFrame = out.frame = root.frame;
    out.anchorPoint = {};
    return true;
  }
  std::vector<const UIRect*> chain;
  // Collects from the rectangle upwards, hence the reverse walk below. Objects without a UIRect
  // are skipped, so their transforms do not affect the layout.
  for (const SceneObject* o = &rect.sceneObject(); o && o != &canvas->sceneObject(); o = o->parent())
    if (const UIRect* r = o->GetComponent<UIRect>()) chain.push_back(r);
  UIRectArea area = root.area;
  UIFrame frame = root.frame;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    out = LayOutRect(**it, area, frame);
    area = out.area;
    frame = out.frame;
  }
  return true;
}

}  // namespace

Vec3 UIRect::position() const {
  Vec3 local = transform().localPosition();
  UILaidOut l;
  if (!LayOutChain(*this, l)) return local;
  // Uses the parent's frame, since the rectangle's own scale leaves its pivot in place.
  Vec2 p = l.parentFrame.Apply(l.anchorPoint + Vec2{local.x, local.y});
  return {p.x, p.y, local.z};
}

void UIRect::SetPosition(Vec3 screen) {
  UILaidOut l;
  if (!LayOutChain(*this, l)) {
    transform().SetLocalPosition(screen);
    return;
  }
  // Inverts position(). On an axis where the parent's scale is zero, Unapply gives 0, so the local
  // value becomes minus the anchor point.
  Vec2 local = l.parentFrame.Unapply({screen.x, screen.y}) - l.anchorPoint;
  transform().SetLocalPosition({local.x, local.y, screen.z});
}

Vec2 UIRect::size() const {
  UILaidOut l;
  if (!LayOutChain(*this, l)) return sizeDelta;
  return l.area.size();
}

UIRectArea UIRect::ScreenArea() const {
  UILaidOut l;
  if (!LayOutChain(*this, l)) return {};
  return l.RootArea();
}

}  // namespace cb
