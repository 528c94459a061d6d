#pragma once
// The "+" of a shop line: its icon and clickability show whether the balance covers the price.
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"

namespace cagebreak {

class GameManagers;

// The plus icon and a clickable button when `affordable`, the desaturated icon and a button
// that ignores presses otherwise. Either reference may be unset (warned on `owner`).
void SetPlusButtonState(const cb::Component& owner, const GameManagers& gm, bool affordable,
                        const cb::Ref<cb::UIImage>& plus, const char* plusField,
                        const cb::Ref<cb::UIButton>& button, const char* buttonField);

}  // namespace cagebreak
