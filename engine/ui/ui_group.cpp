#include "engine/ui/ui_group.h"

namespace cb {

void UIGroup::Describe(TypeBuilder<UIGroup>& t) {
  t.Field("alpha", &UIGroup::alpha);
  t.Field("interactable", &UIGroup::interactable);
  t.Field("blocksRaycasts", &UIGroup::blocksRaycasts);
  t.Field("ignoreParentGroups", &UIGroup::ignoreParentGroups);
}

}  // namespace cb
