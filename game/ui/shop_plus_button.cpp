/*
 * Applies one yes or no to both halves of a shop button. Each reference is resolved separately, so
 * a missing icon still leaves the button's clickability up to date, and the other way round.
 */
#include "game/ui/shop_plus_button.h"

#include "game/authoring_warning.h"
#include "game/flow/game_managers.h"

namespace cagebreak {

void SetPlusButtonState(const cb::Component& owner, const GameManagers& gm, bool affordable,
                        const cb::Ref<cb::UIImage>& plus, const char* plusField,
                        const cb::Ref<cb::UIButton>& button, const char* buttonField) {
  if (cb::UIImage* icon = NeedReference(owner, plus, plusField))
    icon->image = affordable ? gm.plusIcon : gm.plusIconDesaturated;
  if (cb::UIButton* b = NeedReference(owner, button, buttonField)) b->interactable = affordable;
}

}  // namespace cagebreak
