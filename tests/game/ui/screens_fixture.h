#pragma once
// The six screens built in code: each a UI group with its fader, the UI manager wired to
// them, the hub, a currency manager and a level manager, run at a fixed frame time. The start
// screen is shown and blocking, the rest hidden, as a scene sets them up at launch.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/combat/currency_manager.h"
#include "game/flow/game_managers.h"
#include "game/player/player_controller.h"
#include "game/levels/level_manager.h"
#include "game/ui/ui_fade_out.h"
#include "game/ui/ui_manager.h"
#include "game/ui/win_screen_controller.h"

namespace cagebreak::testing {

inline constexpr float kFrame = 1.0f / 64.0f;  // exact in binary, so sums of frames are exact

struct ScreensScene {
  std::unique_ptr<cb::Scene> scene = std::make_unique<cb::Scene>();
  GameManagers* hub = nullptr;
  UIManager* ui = nullptr;
  CurrencyManager* currency = nullptr;
  LevelManager* levels = nullptr;
  WinScreenController* win = nullptr;
  cb::SceneObject* startButton = nullptr;
  cb::SceneObject* startLoading = nullptr;
  cb::SceneObject* nextButton = nullptr;
  cb::SceneObject* winLoading = nullptr;
  cb::UIText* levelText = nullptr;

  ScreensScene() {
    cb::SceneObject& hubObject = scene->CreateObject("GameManagers");
    hubObject.SetTag("GameManagers");
    hub = &hubObject.AddComponent<GameManagers>();
    // The player is its object and the hub's link to it; its controller stays switched off.
    auto& player = scene->CreateObject("Player").AddComponent<PlayerController>();
    player.SetEnabled(false);
    hub->player = &player;
    currency = &scene->CreateObject("CurrencyManager").AddComponent<CurrencyManager>();
    currency->gameManagers = hub;
    levels = &scene->CreateObject("LevelManager").AddComponent<LevelManager>();
    ui = &scene->CreateObject("UI").AddComponent<UIManager>();
    ui->gameManagers = hub;
    hub->uiManager = ui;
    hub->currencyManager = currency;
    hub->levelManager = levels;

    ui->startScreen = Screen("StartScreen", true);
    ui->shop = Screen("Shop", false);
    ui->gangShop = Screen("GangShop", false);
    ui->hud = Screen("Hud", false);
    ui->winScreen = Screen("WinScreen", false);
    ui->loseScreen = Screen("LoseScreen", false);
    startButton = &Child(*ui->startScreen, "StartButton", true);
    startLoading = &Child(*ui->startScreen, "Loading", false);
    nextButton = &Child(*ui->winScreen, "NextButton", false);
    winLoading = &Child(*ui->winScreen, "Loading", true);
    ui->startScreenButton = startButton;
    ui->startScreenLoadingText = startLoading;
    ui->winScreenButton = nextButton;
    ui->winScreenLoadingText = winLoading;
    win = &ui->winScreen->sceneObject().AddComponent<WinScreenController>();
    win->gameManagers = hub;
    levelText = &Child(*ui->winScreen, "Level", true).AddComponent<cb::UIText>();
    win->levelText = levelText;
  }

  UIFadeOut* Screen(const std::string& name, bool shown) {
    cb::SceneObject& o = scene->CreateObject(name);
    cb::UIGroup& group = o.AddComponent<cb::UIGroup>();
    group.alpha = shown ? 1 : 0;
    group.blocksRaycasts = shown;
    return &o.AddComponent<UIFadeOut>();
  }
  cb::SceneObject& Child(UIFadeOut& screen, const std::string& name, bool active) {
    cb::SceneObject& o = scene->CreateObject(name, &screen.sceneObject());
    o.SetActive(active);
    return o;
  }
  cb::UIText& Text(const std::string& name) {
    return scene->CreateObject(name).AddComponent<cb::UIText>();
  }
  cb::UIImage& Image(const std::string& name) {
    return scene->CreateObject(name).AddComponent<cb::UIImage>();
  }
  static cb::UIGroup& Group(UIFadeOut* screen) { return *screen->uiGroup; }
  // Shown: faded in fully and blocking; hidden: faded out and letting the pointer through.
  static bool Shown(UIFadeOut* screen) {
    return Group(screen).alpha >= 1 && Group(screen).blocksRaycasts;
  }
  static bool Hidden(UIFadeOut* screen) {
    return Group(screen).alpha <= 0 && !Group(screen).blocksRaycasts;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->RunFrame(kFrame);
  }
};

}  // namespace cagebreak::testing
