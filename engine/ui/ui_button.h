#pragma once
// A button: a press of the primary pointer that lands on it (on a graphic of its object or
// beneath it, topmost under the pointer) calls every binding of onClick, in order, when the
// button and every UI group above it are interactable. A default button is also pressed by
// a game pad's A button or the Enter key while it is the topmost thing at its own centre,
// that is while its screen is up: one per screen (Play, Next, Restart, Resume).
#include <vector>

#include "engine/core/component.h"

namespace cb {

class UIButton : public Component {
  CB_COMPONENT(UIButton, Component)

 public:
  bool interactable = true;
  bool isDefault = false;
  std::vector<OperationBinding> onClick;

  // Calls the bindings now, whatever the flags say; a binding whose target is gone is skipped.
  void Click();

  void Created() override;
};

}  // namespace cb
