#include "game/ui/ui_seams.h"

#include "engine/core/component.h"

namespace cagebreak {

void CallPanelUpdateTexts(cb::SceneObject& panel) {
  for (const auto& c : panel.components()) {
    if (c->destroyed()) continue;
    if (const cb::OperationInfo* op = c->type().FindOperation("UpdateTexts")) {
      if (op->arg != cb::ArgKind::None) continue;
      op->invoke(*c, cb::OpArg{});
      return;
    }
  }
}

}  // namespace cagebreak
