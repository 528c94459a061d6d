#include "engine/ui/ui_button.h"

#include "engine/core/scene.h"
#include "engine/ui/ui_system.h"

namespace cb {

void UIButton::Describe(TypeBuilder<UIButton>& t) {
  CB_FIELD(t, interactable);
  CB_FIELD(t, isDefault);
  CB_FIELD(t, onClick);
}

void UIButton::Created() {
  // Clicks are dispatched by the scene's UI service; a scene with a button needs one.
  if (!scene().dormant()) scene().Service<UISystem>();
}

void UIButton::Click() {
  // Copied: a handler may change the list (or destroy this button) while it runs.
  std::vector<OperationBinding> bindings = onClick;
  for (const OperationBinding& b : bindings) b.Invoke();
}

}  // namespace cb
