#pragma once
// A button: a press of the primary pointer that lands on it (on a graphic of its object or
// beneath it, topmost under the pointer) calls every binding of onClick, in order, when the
// button and every UI group above it are interactable.
#include <vector>

#include "engine/core/component.h"

namespace cb {

class UIButton : public Component {
  CB_COMPONENT(UIButton, Component)

 public:
  bool interactable = true;
  std::vector<OperationBinding> onClick;

  // Calls the bindings now, whatever the flags say; a binding whose target is gone is skipped.
  void Click();

  void Created() override;
};

}  // namespace cb
