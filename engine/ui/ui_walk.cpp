/*
 * Turns a scene's canvases into one ordered stream of visits. WalkUI picks the enabled outermost
 * canvases, sorts them and runs a Walker down each one's object tree. The Walker lays out each
 * rectangle against its parent's and passes group state by value, so siblings never affect each
 * other.
 */
#include "engine/ui/ui_walk.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_group.h"

namespace cb {

namespace {

struct Walker {
  const UICanvas& canvas;
  const std::function<void(const UIVisit&)>& visit;

  void Walk(const SceneObject& o, const UIRectArea& parentArea, const UIFrame& parentFrame,
            UIGroupState group, bool isRoot) {
    // An inactive object cuts off its whole subtree.
    if (!o.activeSelf()) return;
    UIRectArea area = parentArea;
    UIFrame frame = parentFrame;
    // The root's area comes from CanvasRoot. An object without a UIRect hands its parent's area on
    // to its children, but its own graphics are not visited.
    bool hasRect = isRoot;
    if (!isRoot)
      if (const UIRect* r = o.GetComponent<UIRect>(); r) {
        UILaidOut l = LayOutRect(*r, parentArea, parentFrame);
        area = l.area;
        frame = l.frame;
        hasRect = true;
      }
    if (const UIGroup* g = o.GetComponent<UIGroup>(); g && g->enabled()) {
      // Reset before this group's values apply: under a parent alpha of 0.5, its own 0.8 gives
      // 0.8, not 0.4.
      if (g->ignoreParentGroups) group = {};
      group.alpha *= g->clampedAlpha();
      group.interactable = group.interactable && g->interactable;
      group.blocksRaycasts = group.blocksRaycasts && g->blocksRaycasts;
    }
    if (hasRect)
      for (const auto& c : o.components()) {
        if (c->destroyed() || !c->enabled() || !c->type().IsA(TypeOf<UIGraphic>())) continue;
        // Only the visit gets root units; the recursion below passes on the unconverted area
        // together with its frame.
        visit(UIVisit{static_cast<const UIGraphic&>(*c), canvas, {frame.Apply(area.min), frame.Apply(area.max)},
                      frame, group});
      }
    for (const SceneObject* child : o.children()) Walk(*child, area, frame, group, false);
  }
};

}  // namespace

void WalkUI(const Scene& scene, bool screenOnly, const std::function<void(const UIVisit&)>& visit,
            const std::function<bool(const UICanvas&)>& worldCanvasShown) {
  std::vector<const UICanvas*> roots;
  for (const UICanvas* c : scene.FindComponents<UICanvas>()) {
    if (!c->enabled()) continue;
    if (c->renderMode == CanvasRenderMode::WorldSpace && (screenOnly || (worldCanvasShown && !worldCanvasShown(*c))))
      continue;
    // The outer canvas's walk already reaches these graphics, so listing a nested canvas would
    // visit them twice.
    bool nested = false;  // part of an outer canvas
    for (const SceneObject* p = c->sceneObject().parent(); p && !nested; p = p->parent())
      nested = p->GetComponent<UICanvas>() != nullptr;
    if (nested) continue;
    roots.push_back(c);
  }
  // World-space canvases compare equal to each other, so stability keeps them in the order found,
  // as it does for equal sorting orders.
  std::stable_sort(roots.begin(), roots.end(), [](const UICanvas* a, const UICanvas* b) {
    bool aw = a->renderMode == CanvasRenderMode::WorldSpace, bw = b->renderMode == CanvasRenderMode::WorldSpace;
    if (aw != bw) return aw;
    return !aw && a->sortingOrder < b->sortingOrder;
  });
  Vec2 screen = UIScreenSize(scene);
  for (const UICanvas* c : roots) {
    UIRoot root = CanvasRoot(*c, screen);
    Walker w{*c, visit};
    w.Walk(c->sceneObject(), root.area, root.frame, {}, true);
  }
}

}  // namespace cb
