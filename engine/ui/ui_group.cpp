/*
 * Lists the group's four plain fields for its type builder.
 */
#include "engine/ui/ui_group.h"

namespace cb {

void UIGroup::Describe(TypeBuilder<UIGroup>& t) {
  CB_FIELD(t, alpha);
  CB_FIELD(t, interactable);
  CB_FIELD(t, blocksRaycasts);
  CB_FIELD(t, ignoreParentGroups);
}

}  // namespace cb
