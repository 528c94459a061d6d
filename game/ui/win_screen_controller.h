#pragma once
// The win screen: the number of the level just won, and the Next button.
#include "engine/core/component.h"
#include "engine/ui/ui_text.h"

namespace cagebreak {

class GameManagers;

class WinScreenController : public cb::Component {
  CB_COMPONENT(WinScreenController, cb::Component)
 public:
  cb::Ref<GameManagers> gameManagers;
  cb::Ref<cb::UIText> levelText;

  // Bound to Next: only between levels (gameInProgress false) it starts the next level.
  void PushNextButton();
  // levelText <- the level's number within its chapter, counted from 1.
  void DrawWinScreen();
};

}  // namespace cagebreak
