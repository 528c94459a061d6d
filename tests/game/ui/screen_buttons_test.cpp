// The start, Next and Restart buttons: the start button waits 0.15 s of game time before the
// level starts and cannot start it twice; Next and Restart act only between levels.
#include <gtest/gtest.h>

#include "game/ui/lose_screen_controller.h"
#include "game/ui/start_screen_controller.h"
#include "tests/game/ui/screens_fixture.h"

namespace cagebreak {
namespace {

using testing::ScreensScene;

TEST(StartScreenController, StartsTheLevelOnceAfterAPauseOfGameTime) {
  ScreensScene s;
  StartScreenController& start = s.ui->startScreen->sceneObject().AddComponent<StartScreenController>();
  start.gameManagers = s.hub;
  s.Frames(1);
  start.PushStartGameButton();
  EXPECT_FALSE(s.startButton->activeSelf()) << "the press takes the button away";
  EXPECT_TRUE(s.startLoading->activeSelf());
  // 0.15 s at 1/64 s a frame: 9 frames (0.140625 s) are not enough, the 10th is.
  s.Frames(9);
  EXPECT_FALSE(s.hub->gameInProgress);
  s.Frames(1);
  EXPECT_TRUE(s.hub->gameInProgress) << "GameManagers.StartLevel ran";
  s.Frames(3);
  EXPECT_TRUE(ScreensScene::Shown(s.ui->hud.get()));
  EXPECT_TRUE(ScreensScene::Hidden(s.ui->startScreen.get()));

  // In play the button does nothing, even if the scene showed it again.
  s.startButton->SetActive(true);
  start.PushStartGameButton();
  EXPECT_TRUE(s.startButton->activeSelf());
}

TEST(StartScreenController, ThePauseIsGameTimeSoASlowedGameWaitsLonger) {
  ScreensScene s;
  StartScreenController& start = s.ui->startScreen->sceneObject().AddComponent<StartScreenController>();
  start.gameManagers = s.hub;
  s.Frames(1);
  s.scene->time().SetTimeScale(0.5f);
  start.PushStartGameButton();
  s.Frames(19);  // 19 / 128 s of game time = 0.1484 s
  EXPECT_FALSE(s.hub->gameInProgress);
  s.Frames(1);
  EXPECT_TRUE(s.hub->gameInProgress);
}

TEST(WinAndLoseScreens, NextAndRestartStartALevelOnlyBetweenLevels) {
  struct Row {
    Screen screen;
    bool next;  // the win screen's Next, else the lose screen's Restart
  } rows[] = {{Screen::WinScreen, true}, {Screen::LoseScreen, false}};
  for (const Row& r : rows) {
    ScreensScene s;
    LoseScreenController& lose = s.ui->loseScreen->sceneObject().AddComponent<LoseScreenController>();
    lose.gameManagers = s.hub;
    s.Frames(1);
    s.ui->SwitchScreen(r.screen, false);
    s.Frames(3);
    UIFadeOut* screen = r.next ? s.ui->winScreen.get() : s.ui->loseScreen.get();
    ASSERT_TRUE(ScreensScene::Shown(screen));

    s.hub->gameInProgress = true;  // a level in play: the button does nothing
    r.next ? s.win->PushNextButton() : lose.PushRestartButton();
    s.Frames(3);
    EXPECT_TRUE(ScreensScene::Shown(screen)) << "pressed while in progress";

    s.hub->gameInProgress = false;
    r.next ? s.win->PushNextButton() : lose.PushRestartButton();
    EXPECT_TRUE(s.hub->gameInProgress) << "at once: no pause as on the start screen";
    s.Frames(3);
    EXPECT_TRUE(ScreensScene::Shown(s.ui->hud.get()));
    EXPECT_TRUE(ScreensScene::Hidden(screen));
  }
}

}  // namespace
}  // namespace cagebreak
