#pragma once
// The start screen's button handler. The press itself deactivates the button, so a second
// press in the 0.15 s before the level starts (and gameInProgress turns true) cannot reach it.
#include "engine/core/component.h"

namespace cagebreak {

class GameManagers;

class StartScreenController : public cb::Component {
  CB_COMPONENT(StartScreenController, cb::Component)
 public:
  // The pause between the press and the level start, seconds of game time: the loading note
  // gets a frame or two on screen before the chapter is laid out.
  static constexpr float kStartDelay = 0.15f;

  cb::Ref<GameManagers> gameManagers;

  // Bound to the start button: nothing while a level is in progress; otherwise the button
  // goes, the loading note shows, and the first level starts kStartDelay later.
  void PushStartGameButton();

 private:
  cb::Routine StartLevel();
};

}  // namespace cagebreak
