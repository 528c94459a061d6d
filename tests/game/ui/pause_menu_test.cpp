// Pause and settings in the shipped scene: Escape, P, the HUD's button or a lost focus stop a
// level (game time, fighters and the player's input stand still) and only a level; the pause
// screen's Resume, Settings and Quit work by tap, key and pad; the settings screen's buttons
// change the player's settings and their texts follow.
#include <gtest/gtest.h>

#include "engine/app/quit_request.h"
#include "engine/app/settings_service.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/flow/game_managers.h"
#include "game/player/player_controller.h"
#include "game/ui/pause_menu.h"
#include "game/ui/settings_menu.h"
#include "tests/game/levels/shipped_scene.h"

namespace cagebreak {
namespace {

constexpr float kFrame = 1 / 60.0f;

// Each test gets its own shipped scene. The references bind to that scene while the fixture is
// constructed, so s has to stay declared before scene, and scene before input. Tests push input
// events and run frames, then read the outcome from the scene's clock, services and UI groups.
struct PausedGame : ::testing::Test {
  testing::ShippedScene s;
  cb::Scene& scene = *s.scene;
  cb::Input& input = scene.Service<cb::Input>();
  GameManagers* hub = nullptr;
  PauseMenu* menu = nullptr;

  // The hub and the menu are looked up after one frame has run. A failed ASSERT here makes the
  // test framework skip the test body, so the bodies use both pointers unchecked.
  void SetUp() override {
    scene.RunFrame(kFrame);
    hub = scene.FindWithTag("GameManagers")->GetComponent<GameManagers>();
    cb::SceneObject* menuObject = scene.Find("PauseMenu");
    ASSERT_NE(menuObject, nullptr);
    menu = menuObject->GetComponent<PauseMenu>();
    ASSERT_NE(menu, nullptr);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) scene.RunFrame(kFrame);
  }
  // Press and release each get a frame of their own, so a check after Key sees the state two
  // frames later, with the key up again.
  void Key(cb::Key k) {
    input.Push(cb::InputEvent::KeyDown(k));
    scene.RunFrame(kFrame);
    input.Push(cb::InputEvent::KeyUp(k));
    scene.RunFrame(kFrame);
  }
  // A tap at the centre of the named button, as a finger would.
  void Tap(const char* buttonName) {
    cb::SceneObject* o = scene.Find(buttonName);
    ASSERT_NE(o, nullptr) << buttonName;
    cb::UIButton* button = o->GetComponent<cb::UIButton>();
    ASSERT_NE(button, nullptr) << buttonName;
    cb::Vec2 at = CentreOf(*button);
    input.Push(cb::InputEvent::Press(at));
    scene.RunFrame(kFrame);
    input.Push(cb::InputEvent::Release(at));
    scene.RunFrame(kFrame);
  }
  cb::Vec2 CentreOf(const cb::UIButton& button) {
    // The button's own graphic is what a tap lands on: search the screen for it.
    cb::UISystem& ui = scene.Service<cb::UISystem>();
    // Tries points 10 pixels apart and returns the first one where the UI system reports this
    // button. A button that is covered or off the screen is therefore not found, and the test
    // fails as it would for a player.
    for (float y = 10; y < input.screenHeight(); y += 10)
      for (float x = 10; x < input.screenWidth(); x += 10)
        if (ui.ButtonAt({x, y}) == &button) return {x, y};
    ADD_FAILURE() << "the button " << button.sceneObject().name() << " is not on show";
    return {};
  }
  // A screen counts as shown only when it is nearly opaque and also takes the pointer. A group
  // still fading in reads as not shown, so callers run enough frames first.
  bool Shown(const char* name) {
    cb::UIGroup* g = scene.Find(name)->GetComponent<cb::UIGroup>();
    return g->alpha > 0.99f && g->blocksRaycasts;
  }
};

TEST_F(PausedGame, EscapeStopsALevelAndOnlyALevelAndResumesIt) {
  Key(cb::Key::Escape);
  EXPECT_FALSE(scene.time().pausedNextFrame()) << "no pause on the start screen";
  hub->StartLevel(true, false);
  Run(60);
  EXPECT_TRUE(Shown("PauseButton"));

  Key(cb::Key::Escape);
  EXPECT_TRUE(scene.time().paused());
  EXPECT_TRUE(Shown("PauseScreen"));
  EXPECT_FALSE(Shown("PauseButton"));
  PlayerController* player = hub->player.get();
  // Taken once the pause holds, so the 120 frames that follow, two seconds of real time, must add
  // exactly nothing.
  const double gameTime = scene.time().time();
  const cb::Vec3 at = player->transform().position();
  input.Push(cb::InputEvent::KeyDown(cb::Key::W));  // steering keys do not reach the game
  Run(120);
  EXPECT_EQ(scene.time().time(), gameTime);
  EXPECT_EQ(player->transform().position(), at);
  // Released before resuming, or the held key would steer the player as soon as play goes on.
  input.Push(cb::InputEvent::KeyUp(cb::Key::W));

  Key(cb::Key::E);  // the game's slow-motion key plays no part
  EXPECT_TRUE(scene.time().paused());
  Key(cb::Key::P);
  EXPECT_FALSE(scene.time().paused());
  EXPECT_FALSE(Shown("PauseScreen"));
  Run(2);
  EXPECT_GT(scene.time().time(), gameTime);
  // Any authoring warning collected during the whole run fails the test, with its text as the
  // message.
  for (const std::string& line : scene.Service<AuthoringWarnings>().lines()) ADD_FAILURE() << line;
}

TEST_F(PausedGame, TheButtonsAndThePadDriveThePauseAndSettingsScreens) {
  hub->StartLevel(true, false);
  Run(60);
  Tap("PauseButton");
  EXPECT_TRUE(scene.time().paused());
  EXPECT_FALSE(hub->player->moving) << "the tap on the pause button steers nothing";
  Tap("SettingsButton");
  EXPECT_TRUE(Shown("SettingsScreen"));
  EXPECT_FALSE(Shown("PauseScreen"));
  Key(cb::Key::Escape);
  EXPECT_TRUE(Shown("PauseScreen")) << "Escape goes back one screen";
  EXPECT_TRUE(scene.time().paused());
  Key(cb::Key::PadA);  // Resume is the pause screen's default button
  EXPECT_FALSE(scene.time().paused());

  input.Push(cb::InputEvent::LostFocus());
  Run(2);
  EXPECT_TRUE(scene.time().paused()) << "losing the window's focus pauses";
  EXPECT_EQ(scene.Find("QuitButton")->activeSelf(), cb::QuitRequest::kAvailable);
  Tap("QuitButton");
  // Quitting only records a request in the service, so the test can read it and carry on.
  EXPECT_TRUE(scene.Service<cb::QuitRequest>().requested());
}

TEST_F(PausedGame, SettingsButtonsChangeTheSettingsAndTheirTexts) {
  hub->StartLevel(true, false);
  Run(60);
  Key(cb::Key::Escape);
  Tap("SettingsButton");
  cb::SettingsService& settings = scene.Service<cb::SettingsService>();
  auto volumeText = [&] { return scene.Find("MasterVolume")->FindChild("Value")->GetComponent<cb::UIText>()->text; };
  // Rows share child names such as Down and Toggle, so the button is searched for inside its row.
  // It is clicked directly, without a pointer, and one frame then lets the texts follow.
  auto tapIn = [&](const char* row, const char* button) {
    cb::SceneObject* r = scene.Find(row);
    ASSERT_NE(r, nullptr) << row;
    cb::SceneObject* b = r->FindChild(button);
    ASSERT_NE(b, nullptr) << row << "/" << button;
    b->GetComponent<cb::UIButton>()->Click();
    Run(1);
  };
  EXPECT_EQ(volumeText(), "100%");
  tapIn("MasterVolume", "Down");
  tapIn("MasterVolume", "Down");
  tapIn("EffectsVolume", "Down");
  // Each click moves a volume by a tenth: two take the master from 1 to 0.8, one takes the effects
  // to 0.9. Tenths are not exact in binary, hence the float comparison.
  EXPECT_FLOAT_EQ(settings.current().masterVolume, 0.8f);
  EXPECT_FLOAT_EQ(settings.current().effectsVolume, 0.9f);
  EXPECT_EQ(volumeText(), "80%");
  // Eight of these clicks go from 0.8 to 0, and the other four check that the value does not drop
  // below it. The exact comparison also rejects a tiny remainder from repeated subtraction.
  for (int i = 0; i < 12; ++i) tapIn("MasterVolume", "Down");
  EXPECT_EQ(settings.current().masterVolume, 0.0f) << "steps land on silence and stop there";
  tapIn("Mute", "Toggle");
  EXPECT_TRUE(settings.current().mute);
  tapIn("TextSize", "Up");
  EXPECT_FLOAT_EQ(settings.current().textSize, 1.25f);
  // The stored setting alone is not enough: the UI system must have taken over the new scale as
  // well.
  EXPECT_FLOAT_EQ(scene.Service<cb::UISystem>().textScale, 1.25f);
  tapIn("ColourBlind", "Toggle");
  EXPECT_TRUE(settings.current().colourBlind);
  tapIn("FrameRate", "Toggle");
  EXPECT_TRUE(settings.current().showFrameRate);
  EXPECT_TRUE(scene.time().paused()) << "changing settings keeps the game paused";
}

}  // namespace
}  // namespace cagebreak
