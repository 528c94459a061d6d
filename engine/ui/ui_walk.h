#pragma once
// Visits every shown UI graphic of a scene in drawing order (see ui_system.h) with its laid-
// out rectangle and the combined state of the UI groups above it.
#include <functional>

#include "engine/math/vector.h"
#include "engine/ui/ui_layout.h"

namespace cb {

class Scene;
class UICanvas;
class UIGraphic;

struct UIGroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

struct UIVisit {
  const UIGraphic& graphic;
  const UICanvas& canvas;
  UIRectArea area;  // root units: screen pixels, or the world-space canvas's plane
  UIFrame frame;    // the graphic's own units -> root units
  UIGroupState group;
};

// Canvases in drawing order; `screenOnly` skips world-space ones, and `worldCanvasShown`, when
// given, is asked about each world-space canvas (the renderer leaves out those off screen).
void WalkUI(const Scene& scene, bool screenOnly, const std::function<void(const UIVisit&)>& visit,
            const std::function<bool(const UICanvas&)>& worldCanvasShown = {});

}  // namespace cb
