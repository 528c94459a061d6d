// The shipped screens template: it loads with every reference inside it resolved, starts with
// only the start screen shown, and the real buttons (pressed through the Input service) start
// the level once, show the win screen's level number, and lead back to the HUD.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/template_asset.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/scene/register.h"
#include "engine/ui/register.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/combat/currency_manager.h"
#include "game/flow/game_managers.h"
#include "game/player/player_controller.h"
#include "game/levels/level_manager.h"
#include "game/register.h"
#include "game/ui/lose_screen_controller.h"
#include "game/ui/start_screen_controller.h"
#include "game/ui/ui_fade_out.h"
#include "game/ui/ui_manager.h"
#include "game/ui/win_screen_controller.h"

namespace cagebreak {
namespace {

// A fixture builds the hub, its managers and the player in code, instantiates the screens template
// into the same scene, and joins the two by setting references both ways. The tests then step the
// scene at a fixed frame time and read the results from the hub and the UI manager. One test
// inspects the template just after loading; the other plays a whole round by taps, setting by hand
// only the state that a finished level would leave. Each test must first assert that the UI
// manager was found, because the fixture stops wiring when it was not.
constexpr float kFrame = 1.0f / 64.0f;

struct ScreensTemplate : ::testing::Test {
  cb::TypeRegistry types;
  cb::AssetLibrary assets{"assets"};
  // Declared after the library whose address it is given, so it is destroyed first and never
  // outlives it.
  std::unique_ptr<cb::Scene> scene;
  GameManagers* hub = nullptr;
  UIManager* ui = nullptr;
  LevelManager* levels = nullptr;
  CurrencyManager* currency = nullptr;

  ScreensTemplate() {
    // Registration has to come before the template is loaded below, as the scene assets are
    // registered with this same type registry.
    cb::RegisterUITypes(types);
    RegisterGameTypes(types);
    cb::RegisterUIAssets(assets);
    cb::RegisterSceneAssets(assets, types);
    scene = std::make_unique<cb::Scene>(cb::Scene::Options{1, false, &assets});
    cb::SceneObject& hubObject = scene->CreateObject("GameManagers");
    hubObject.SetTag("GameManagers");
    hub = &hubObject.AddComponent<GameManagers>();
    // The player is its object and the hub's link to it; its controller stays switched off.
    auto& player = scene->CreateObject("Player").AddComponent<PlayerController>();
    player.SetEnabled(false);
    hub->player = &player;
    levels = &scene->CreateObject("LevelManager").AddComponent<LevelManager>();
    currency = &scene->CreateObject("CurrencyManager").AddComponent<CurrencyManager>();
    currency->gameManagers = hub;
    hub->levelManager = levels;
    hub->currencyManager = currency;

    // What the placing scene wires: the hub both ways.
    cb::SceneObject& root = scene->Instantiate(*assets.Load<cb::TemplateAsset>("templates/ui/screens.json"));
    ui = root.GetComponent<UIManager>();
    // Leaves the pointer null for the tests' own assertion to report, instead of dereferencing it
    // here.
    if (!ui) return;
    ui->gameManagers = hub;
    hub->uiManager = ui;
    ui->startScreen->GetComponent<StartScreenController>()->gameManagers = hub;
    ui->winScreen->GetComponent<WinScreenController>()->gameManagers = hub;
    ui->loseScreen->GetComponent<LoseScreenController>()->gameManagers = hub;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->RunFrame(kFrame);
  }
  // Press and release go in separate frames, so a tap costs two frames (0.03125 s), which the
  // frame counts in the tests have to include.
  void Tap(const cb::SceneObject& button) {
    const cb::Vec3 at = button.GetComponent<cb::UIRect>()->position();
    scene->Service<cb::Input>().Push(cb::InputEvent::Press({at.x, at.y}));
    Frames(1);
    scene->Service<cb::Input>().Push(cb::InputEvent::Release({at.x, at.y}));
    Frames(1);
  }
  // Both the alpha and the raycast flag must agree, so a screen halfway through a fade, say at
  // alpha 0.5, is neither shown nor hidden.
  static bool Shown(const cb::Ref<UIFadeOut>& s) { return s->uiGroup->alpha >= 1 && s->uiGroup->blocksRaycasts; }
  static bool Hidden(const cb::Ref<UIFadeOut>& s) { return s->uiGroup->alpha <= 0 && !s->uiGroup->blocksRaycasts; }
};

TEST_F(ScreensTemplate, LoadsWiredAndShowsOnlyTheStartScreen) {
  ASSERT_NE(ui, nullptr);
  for (const cb::Ref<UIFadeOut>* screen : {&ui->startScreen, &ui->shop, &ui->gangShop, &ui->hud,
                                           &ui->winScreen, &ui->loseScreen})
    ASSERT_TRUE(*screen && (*screen)->uiGroup);
  // Fatal assertions, since the checks further down dereference these references.
  ASSERT_TRUE(ui->startScreenButton && ui->winScreenButton && ui->winScreenLoadingText &&
              ui->startScreenLoadingText);
  EXPECT_EQ(ui->coinsTexts.size(), 1u);
  EXPECT_EQ(ui->fireRateTexts.size(), 1u);
  EXPECT_EQ(ui->damageAmountTexts.size(), 1u);
  EXPECT_EQ(ui->gangAmountTexts.size(), 1u);
  EXPECT_EQ(ui->healthFillBars.size(), 1u);
  Frames(1);
  EXPECT_TRUE(Shown(ui->startScreen));
  for (const cb::Ref<UIFadeOut>* screen : {&ui->shop, &ui->gangShop, &ui->hud, &ui->winScreen, &ui->loseScreen})
    EXPECT_TRUE(Hidden(*screen)) << (*screen)->sceneObject().name();
  EXPECT_FALSE(ui->startScreenLoadingText->activeSelf());
  EXPECT_EQ(ui->coinsTexts[0]->text, "0");
  EXPECT_EQ(ui->startScreenButton->GetComponentInChildren<cb::UIText>()->text, "Play");
  EXPECT_EQ(ui->winScreenButton->GetComponentInChildren<cb::UIText>()->text, "Next");
}

TEST_F(ScreensTemplate, PlayThenWinThenNextThenLoseThenRestart) {
  ASSERT_NE(ui, nullptr);
  Frames(1);
  // Taken by value before the tap, so the second press can aim at the same spot once the button is
  // inactive.
  const cb::Vec3 playAt = ui->startScreenButton->GetComponent<cb::UIRect>()->position();
  Tap(*ui->startScreenButton);
  EXPECT_FALSE(ui->startScreenButton->activeSelf());
  EXPECT_TRUE(ui->startScreenLoadingText->activeSelf());
  EXPECT_FALSE(hub->gameInProgress);
  // A second tap where Play was, before the level starts: the button is gone.
  scene->Service<cb::Input>().Push(cb::InputEvent::Press({playAt.x, playAt.y}));
  Frames(1);
  scene->Service<cb::Input>().Push(cb::InputEvent::Release({playAt.x, playAt.y}));
  // Even counted from the first tap's release frame, ten frames have run by the end of this: 10 /
  // 64 = 0.15625 s.
  Frames(9);  // 12 frames since the press: past 0.15 s
  EXPECT_TRUE(hub->gameInProgress);
  Frames(4);  // the screens' fades
  EXPECT_TRUE(Shown(ui->hud));
  EXPECT_TRUE(Hidden(ui->startScreen));

  // Set before the screen is switched. The text expected below is "2", so the win screen shows
  // this value plus one.
  levels->currentLevel = 1;
  // Next ignores a press while a level is in progress, so this must be cleared before the tap.
  hub->gameInProgress = false;  // what the win sequence leaves
  ui->SwitchScreen(Screen::WinScreen, false);
  Frames(4);
  ASSERT_TRUE(Shown(ui->winScreen));
  cb::UIText* levelText = ui->winScreen->GetComponent<WinScreenController>()->levelText.get();
  ASSERT_NE(levelText, nullptr);
  EXPECT_EQ(levelText->text, "2");
  Tap(*ui->winScreenButton);
  // Only the tap's two frames have passed, too few for a pause like the start screen's 0.15 s.
  EXPECT_TRUE(hub->gameInProgress);
  Frames(3);
  EXPECT_TRUE(Shown(ui->hud));
  EXPECT_TRUE(Hidden(ui->winScreen));

  hub->gameInProgress = false;  // what the lose sequence leaves
  ui->SwitchScreen(Screen::LoseScreen, false);
  Frames(4);
  ASSERT_TRUE(Shown(ui->loseScreen));
  cb::UIButton* restart = nullptr;
  // Keeps the last button found under the lose screen; the label check below confirms that it is
  // the intended one.
  for (cb::UIButton* b : ui->loseScreen->sceneObject().GetComponentsInChildren<cb::UIButton>()) restart = b;
  ASSERT_NE(restart, nullptr);
  EXPECT_EQ(restart->sceneObject().GetComponentInChildren<cb::UIText>()->text, "Restart");
  Tap(restart->sceneObject());
  EXPECT_TRUE(hub->gameInProgress);
  Frames(3);
  EXPECT_TRUE(Shown(ui->hud));
  EXPECT_TRUE(Hidden(ui->loseScreen));
}

}  // namespace
}  // namespace cagebreak
