#pragma once
// The lose screen's Restart button.
#include "engine/core/component.h"

namespace cagebreak {

class GameManagers;

class LoseScreenController : public cb::Component {
  CB_COMPONENT(LoseScreenController, cb::Component)
 public:
  cb::Ref<GameManagers> gameManagers;

  // Bound to Restart: only between levels (gameInProgress false) it starts the same level
  // again, the player back at the section's spawn point.
  void PushRestartButton();
};

}  // namespace cagebreak
