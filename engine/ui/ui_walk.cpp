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
    if (!o.activeSelf()) return;
    UIRectArea area = parentArea;
    UIFrame frame = parentFrame;
    bool hasRect = isRoot;
    if (!isRoot)
      if (const UIRect* r = o.GetComponent<UIRect>(); r) {
        UILaidOut l = LayOutRect(*r, parentArea, parentFrame);
        area = l.area;
        frame = l.frame;
        hasRect = true;
      }
    if (const UIGroup* g = o.GetComponent<UIGroup>(); g && g->enabled()) {
      if (g->ignoreParentGroups) group = {};
      group.alpha *= g->clampedAlpha();
      group.interactable = group.interactable && g->interactable;
      group.blocksRaycasts = group.blocksRaycasts && g->blocksRaycasts;
    }
    if (hasRect)
      for (const UIGraphic* graphic : o.GetComponents<UIGraphic>())
        if (graphic->enabled())
          visit(UIVisit{*graphic, canvas, {frame.Apply(area.min), frame.Apply(area.max)}, frame, group});
    for (const SceneObject* child : o.children()) Walk(*child, area, frame, group, false);
  }
};

}  // namespace

void WalkUI(const Scene& scene, bool screenOnly, const std::function<void(const UIVisit&)>& visit) {
  std::vector<const UICanvas*> roots;
  for (const UICanvas* c : scene.FindComponents<UICanvas>()) {
    if (!c->enabled()) continue;
    if (screenOnly && c->renderMode != CanvasRenderMode::ScreenSpace) continue;
    const SceneObject* parent = c->sceneObject().parent();
    if (parent && parent->GetComponentInParent<UICanvas>()) continue;  // part of an outer canvas
    roots.push_back(c);
  }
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
