#pragma once
// The six screens (start, HUD, base shop, gang shop, win, lose), each a UI group driven by its
// UIFadeOut, switched by one operation, SwitchScreen; and the stat displays (coins, fire rate,
// damage, gang size and their fill bars), rewritten together by UpdateStatTexts. One per scene,
// reached as GameManagers.uiManager.
//
// At launch the scene itself shows the start screen (visible and blocking input) and hides
// every other screen: no operation sets that first state.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/ui/float_text.h"
#include "game/ui/screen.h"

namespace cagebreak {

class BaseShopPanelController;
class GameManagers;
class GangShopPanelController;
class UIFadeOut;

class UIManager : public cb::Component {
  CB_COMPONENT(UIManager, cb::Component)
 public:
  using Screen = cagebreak::Screen;

  // Every screen fades at this rate (alpha per second): a few frames.
  static constexpr float kScreenFadeSpeed = 30;

  cb::Ref<GameManagers> gameManagers;
  cb::Ref<UIFadeOut> startScreen;
  cb::Ref<UIFadeOut> shop;      // base shop panel
  cb::Ref<UIFadeOut> gangShop;  // gang shop panel
  cb::Ref<cb::SceneObject> startScreenButton;
  cb::Ref<cb::SceneObject> winScreenButton;       // Next
  cb::Ref<cb::SceneObject> winScreenLoadingText;  // shown while the next chapter is laid out
  cb::Ref<cb::SceneObject> startScreenLoadingText;
  std::vector<cb::Ref<cb::UIText>> fireRateTexts;    // the player's own shots per second
  std::vector<cb::Ref<cb::UIText>> coinsTexts;       // the balance
  std::vector<cb::Ref<cb::UIText>> damageAmountTexts;
  std::vector<cb::Ref<cb::UIText>> gangAmountTexts;
  std::vector<cb::Ref<cb::UIImage>> fireRateFillBars;
  std::vector<cb::Ref<cb::UIImage>> healthFillBars;
  std::vector<cb::Ref<cb::UIImage>> damageFillBars;
  cb::Ref<BaseShopPanelController> baseShopPanelController;
  cb::Ref<GangShopPanelController> gangShopPanelController;
  cb::Ref<UIFadeOut> hud;
  cb::Ref<UIFadeOut> winScreen;  // its object also carries the WinScreenController
  cb::Ref<UIFadeOut> loseScreen;

  void Start() override;  // the stat displays show the values the hub started with

  // Fades screens in and out for `_screenToSet`. `shopToggle` matters only for Hud: it keeps
  // the base shop in (true) or fades it out (false). Switching to the screen already shown
  // restarts its fades from the current alpha, which changes nothing visible.
  void SwitchScreen(Screen _screenToSet, bool shopToggle);
  // Rewrites every stat display and both shop panels.
  void UpdateStatTexts();
  // Sets every text, in order, to `textToSet`.
  static void UpdateTexts(const std::vector<cb::Ref<cb::UIText>>& texts, const std::string& textToSet);
  static void UpdateImagesFillAmount(const std::vector<cb::Ref<cb::UIImage>>& images, float fillAmount);

  // What the fire-rate displays show, with their bar's fill. Before any fire-rate purchase
  // (the current delay still exactly the starting one) that is "1" and a quarter bar, whatever
  // the starting delay; after, the shots per second rounded half to even (2.5 shows as 2).
  struct FireRateDisplay {
    int32_t shotsPerSecond = 0;
    float fill = 0;
  };
  static FireRateDisplay FireRateOf(const GameManagers& gameManagers);

 private:
  // A fade of one screen; a screen the scene left unset is skipped with a warning.
  void FadeScreen(const cb::Ref<UIFadeOut>& screen, const char* field, bool in);
  void SetObjectActive(const cb::Ref<cb::SceneObject>& object, const char* field, bool active);
  template <typename Panel>
  void UpdateShopPanelTexts(const cb::Ref<Panel>& panel, const char* field);
  void DrawWinScreen();

  // The stat numbers' texts, each formatted again only once its number changes.
  FloatText damageAmountShown_, gangAmountShown_;
};

}  // namespace cagebreak
