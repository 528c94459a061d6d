/*
 * Turns keys, button presses and lost focus into pause requests on the scene's clock, and shows
 * the screen that fits. The clock holds the only pause flag; which of the two screens is open is
 * read back from the settings group's blocksRaycasts. Update runs during a pause as well, which is
 * how the same keys can end it.
 */
#include "game/ui/pause_menu.h"

#include "engine/app/quit_request.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "game/authoring_warning.h"
#include "game/flow/game_managers.h"

namespace cagebreak {

namespace {

// The three values move together, since a group at alpha 0 that still blocked raycasts would catch
// taps meant for the game.
void Show(cb::UIGroup* group, bool on) {
  if (!group) return;
  group->alpha = on ? 1.0f : 0.0f;
  group->interactable = on;
  group->blocksRaycasts = on;
}

}  // namespace

void PauseMenu::Describe(cb::TypeBuilder<PauseMenu>& t) {
  CB_FIELD(t, gameManagers);
  CB_FIELD(t, hud);
  CB_FIELD(t, pauseButton);
  CB_FIELD(t, pauseScreen);
  CB_FIELD(t, settingsScreen);
  CB_FIELD(t, quitButton);
  t.Operation("Pause", &PauseMenu::Pause);
  t.Operation("Resume", &PauseMenu::Resume);
  t.Operation("OpenSettings", &PauseMenu::OpenSettings);
  t.Operation("CloseSettings", &PauseMenu::CloseSettings);
  t.Operation("Quit", &PauseMenu::Quit);
}

// Reads the request rather than the current frame's state, so a second Pause or Resume in the same
// frame finds the first one already made.
bool PauseMenu::paused() const { return scene().time().pausedNextFrame(); }

bool PauseMenu::CanPause() const {
  if (!gameManagers) {
    WarnMissingReference(*this, "gameManagers");
    return false;
  }
  return gameManagers->gameInProgress;
}

void PauseMenu::ShowScreens(bool pause, bool settings) {
  if (!pauseScreen) WarnMissingReference(*this, "pauseScreen");
  if (!settingsScreen) WarnMissingReference(*this, "settingsScreen");
  Show(pauseScreen.get(), pause);
  Show(settingsScreen.get(), settings);
}

void PauseMenu::Pause() {
  if (paused() || !CanPause()) return;
  scene().time().RequestPause(true);
  // A tap on the pause button is not also the start of a steer.
  scene().Service<cb::Input>().TakePointerPressFromGame();
  ShowScreens(true, false);
}

void PauseMenu::Resume() {
  if (!paused()) return;
  scene().time().RequestPause(false);
  ShowScreens(false, false);
}

void PauseMenu::OpenSettings() {
  // Tied to the pause so that the settings cannot open over running play.
  if (paused()) ShowScreens(false, true);
}

void PauseMenu::CloseSettings() {
  if (paused()) ShowScreens(true, false);
}

void PauseMenu::Quit() {
  if (cb::QuitRequest::kAvailable) scene().Service<cb::QuitRequest>().Request();
}

void PauseMenu::Start() {
  if (quitButton) quitButton->SetActive(cb::QuitRequest::kAvailable);
  ShowScreens(false, false);
}

void PauseMenu::Update() {
  const cb::Input& input = scene().Service<cb::Input>();
  const bool toggle = input.KeyDownEvenPaused(cb::Key::Escape) || input.KeyDownEvenPaused(cb::Key::P) ||
                      input.KeyDownEvenPaused(cb::Key::PadStart);
  if (toggle) {
    // From the settings, the key goes back one screen; from the pause screen, back to play.
    if (paused() && settingsScreen && settingsScreen->blocksRaycasts)
      CloseSettings();
    else if (paused())
      Resume();
    else
      Pause();
  } else if (input.FocusLost()) {
    // Pause returns early when already paused or between levels, so repeated focus losses do no
    // harm.
    Pause();
  }
  // A level that ends (won, lost) while the menu is shut takes the button with the HUD.
  if (pauseButton && hud) {
    pauseButton->alpha = paused() ? 0.0f : hud->alpha;
    // A HUD that is fading out blocks raycasts until its fade ends, so CanPause is what stops taps
    // as soon as the level is over.
    pauseButton->blocksRaycasts = !paused() && hud->blocksRaycasts && CanPause();
    pauseButton->interactable = pauseButton->blocksRaycasts;
  } else if (!pauseButton) {
    WarnMissingReference(*this, "pauseButton");
  }
}

}  // namespace cagebreak
