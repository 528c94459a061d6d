#pragma once
// Pause: the HUD's pause button, Escape, P or a pad's menu button, or the window losing focus
// stop the game during a level; the pause screen offers Resume, Settings and (where the
// platform lets a game quit itself) Quit, which leaves through the usual quit path and saves.
// While paused the engine stands game time still, keeps input from the game and holds every
// sound (FrameTime::paused); the game's own time-scale keys play no part in it.
//
// The screens here are shown and hidden at once rather than faded: fades run on game time,
// which a pause stops.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_group.h"

namespace cagebreak {

class GameManagers;

class PauseMenu : public cb::Component {
  CB_COMPONENT(PauseMenu, cb::Component)
 public:
  cb::Ref<GameManagers> gameManagers;  // a level is in progress: only then is there a pause
  cb::Ref<cb::UIGroup> hud;            // the pause button shows and takes taps with the HUD
  cb::Ref<cb::UIGroup> pauseButton;
  cb::Ref<cb::UIGroup> pauseScreen;
  cb::Ref<cb::UIGroup> settingsScreen;
  cb::Ref<cb::SceneObject> quitButton;  // hidden where the platform quits the game itself

  // The pause as asked for (it takes effect at the next frame).
  bool paused() const;

  // Bound to the buttons.
  void Pause();
  void Resume();
  void OpenSettings();
  void CloseSettings();
  void Quit();

  void Start() override;
  void Update() override;

 private:
  bool CanPause() const;
  void ShowScreens(bool pause, bool settings);
};

}  // namespace cagebreak
