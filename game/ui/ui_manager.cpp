/*
 * Decides which screens are on view and keeps the displayed figures current. For any screen but
 * AngleMeter, SwitchScreen sends a fade to all six screen faders, then resets or refreshes what
 * the new screen carries. UpdateStatTexts reads the figures from GameManagers, the currency
 * manager and the player's character, and passes them to lists of texts and bars and on to both
 * shop panels. Nothing here polls for changes: code that alters a figure calls UpdateStatTexts
 * afterwards, as the gang shop does after a purchase.
 */
#include "game/ui/ui_manager.h"

#include "engine/math/number_text.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/combat/currency_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/game_managers.h"
#include "game/player/player_controller.h"
#include "game/ui/base_shop_panel_controller.h"
#include "game/ui/gang_shop_panel_controller.h"
#include "game/ui/ui_fade_out.h"
#include "game/ui/win_screen_controller.h"

namespace cagebreak {

void UIManager::Describe(cb::TypeBuilder<UIManager>& t) {
  CB_FIELD(t, gameManagers);
  CB_FIELD(t, startScreen);
  CB_FIELD(t, shop);
  CB_FIELD(t, gangShop);
  CB_FIELD(t, startScreenButton);
  CB_FIELD(t, winScreenButton);
  CB_FIELD(t, winScreenLoadingText);
  CB_FIELD(t, startScreenLoadingText);
  CB_FIELD(t, fireRateTexts);
  CB_FIELD(t, coinsTexts);
  CB_FIELD(t, damageAmountTexts);
  CB_FIELD(t, gangAmountTexts);
  CB_FIELD(t, fireRateFillBars);
  CB_FIELD(t, healthFillBars);
  CB_FIELD(t, damageFillBars);
  CB_FIELD(t, baseShopPanelController);
  CB_FIELD(t, gangShopPanelController);
  CB_FIELD(t, hud);
  CB_FIELD(t, winScreen);
  CB_FIELD(t, loseScreen);
  t.Operation("UpdateStatTexts", &UIManager::UpdateStatTexts);
}

void UIManager::Start() { UpdateStatTexts(); }

// The steps of each row run in the order given; the order matters only in that every fade
// first stops the one running on its screen.
void UIManager::SwitchScreen(Screen _screenToSet, bool shopToggle) {
  // A new Screen value also needs an entry in EnumInfoOf, because the name found there is used
  // directly.
  if (_screenToSet != Screen::AngleMeter)
    LogScreenSwitched(scene(), *EnumInfoOf(_screenToSet).NameOf(static_cast<int64_t>(_screenToSet)));
  // No record is kept of the screen shown before, so each case has to fade every other screen out
  // itself; one left out would stay on view.
  switch (_screenToSet) {
    case Screen::StartScreen:
      FadeScreen(startScreen, "startScreen", true);
      FadeScreen(hud, "hud", false);
      FadeScreen(winScreen, "winScreen", false);
      FadeScreen(loseScreen, "loseScreen", false);
      FadeScreen(shop, "shop", false);
      FadeScreen(gangShop, "gangShop", false);
      // The start button's press hides the button and shows the loading note; both are put back
      // here for the next visit.
      SetObjectActive(startScreenButton, "startScreenButton", true);
      SetObjectActive(startScreenLoadingText, "startScreenLoadingText", false);
      break;
    case Screen::WinScreen:
      FadeScreen(winScreen, "winScreen", true);
      FadeScreen(startScreen, "startScreen", false);
      FadeScreen(hud, "hud", false);
      FadeScreen(loseScreen, "loseScreen", false);
      FadeScreen(shop, "shop", false);
      FadeScreen(gangShop, "gangShop", false);
      // Drawn at the switch rather than at the end of the fade, so the contents are in place while
      // the screen comes in.
      DrawWinScreen();
      SetObjectActive(winScreenButton, "winScreenButton", true);
      SetObjectActive(winScreenLoadingText, "winScreenLoadingText", false);
      break;
    case Screen::LoseScreen:
      FadeScreen(loseScreen, "loseScreen", true);
      FadeScreen(startScreen, "startScreen", false);
      FadeScreen(hud, "hud", false);
      FadeScreen(winScreen, "winScreen", false);
      FadeScreen(shop, "shop", false);
      FadeScreen(gangShop, "gangShop", false);
      break;
    case Screen::AngleMeter:
      break;
    case Screen::Shop:
      FadeScreen(loseScreen, "loseScreen", false);
      FadeScreen(startScreen, "startScreen", false);
      FadeScreen(hud, "hud", true);
      FadeScreen(winScreen, "winScreen", false);
      FadeScreen(shop, "shop", true);
      FadeScreen(gangShop, "gangShop", false);
      // The price texts and the plus button depend on the balance, which may have changed since
      // the panel was last open.
      UpdateShopPanelTexts(baseShopPanelController, "baseShopPanelController");
      break;
    case Screen::GangShop:
      FadeScreen(loseScreen, "loseScreen", false);
      FadeScreen(startScreen, "startScreen", false);
      FadeScreen(hud, "hud", true);
      FadeScreen(winScreen, "winScreen", false);
      FadeScreen(shop, "shop", false);
      FadeScreen(gangShop, "gangShop", true);
      UpdateShopPanelTexts(gangShopPanelController, "gangShopPanelController");
      break;
    // The only case that reads shopToggle, and it governs just the base shop; the gang shop goes
    // out either way.
    case Screen::Hud:
      FadeScreen(hud, "hud", true);
      FadeScreen(startScreen, "startScreen", false);
      FadeScreen(winScreen, "winScreen", false);
      FadeScreen(loseScreen, "loseScreen", false);
      FadeScreen(gangShop, "gangShop", false);
      FadeScreen(shop, "shop", shopToggle);  // the HUD stays in while a shop is open
      break;
  }
}

UIManager::FireRateDisplay UIManager::FireRateOf(const GameManagers& gm) {
  // While the current delay is exactly playerShootDelay, the display is fixed at 1 shot and a
  // quarter bar, whatever the formulas below would give.
  if (gm.playerCurrentShootDelay == gm.playerShootDelay) return {1, 0.25f};
  // The bar fills as the delay nears its minimum: a delay of 0.25 with a minimum of 0.125 gives 4
  // shots per second and a fill of 0.5, and the minimum itself gives 1. Halves round to the even
  // number, so 2.5 shots reads 2.
  return {cb::RoundToIntHalfEven(1.0f / gm.playerCurrentShootDelay),
          gm.playerMinimumShootDelay / gm.playerCurrentShootDelay};
}

void UIManager::UpdateStatTexts() {
  const GameManagers* gm = gameManagers.get();
  if (!gm) {
    WarnMissingReference(*this, "gameManagers");
    return;
  }
  const FireRateDisplay fireRate = FireRateOf(*gm);
  UpdateTexts(fireRateTexts, cb::FormatInt(fireRate.shotsPerSecond));
  // Each source is checked on its own, so without a currency manager only the coin texts keep
  // their old value.
  if (const CurrencyManager* currency = gm->currencyManager.get()) {
    UpdateTexts(coinsTexts, cb::FormatInt(currency->coins));
  } else {
    WarnMissingReference(*gm, "currencyManager");
  }
  // These two go through members that keep the last formatted text, so an unchanged number is not
  // formatted again.
  UpdateTexts(damageAmountTexts, damageAmountShown_.Of(gm->playerCurrentDamage));
  UpdateTexts(gangAmountTexts, gangAmountShown_.Of(gm->currentGangMemberAmount));
  UpdateImagesFillAmount(fireRateFillBars, fireRate.fill);
  // The bar shows health as a share of playerCurrentHealth, which serves as the full amount: 30 of
  // 120 fills a quarter. A player that is set but yields no character is passed over without a
  // warning, and the bars stay as they were.
  if (const Character* player = gm->PlayerCharacter()) {
    UpdateImagesFillAmount(healthFillBars, player->health / gm->playerCurrentHealth);
  } else if (!gm->player) {
    WarnMissingReference(*gm, "player");
  }
  // A damage of 100 means a full bar, so 25 fills a quarter.
  UpdateImagesFillAmount(damageFillBars, gm->playerCurrentDamage / 100);
  // Both panels are refreshed even when hidden, so a purchase in one also updates what the other
  // shows as affordable.
  UpdateShopPanelTexts(baseShopPanelController, "baseShopPanelController");
  UpdateShopPanelTexts(gangShopPanelController, "gangShopPanelController");
}

// Unset entries in the list are skipped silently, unlike the single references, which warn.
void UIManager::UpdateTexts(const std::vector<cb::Ref<cb::UIText>>& texts, const std::string& textToSet) {
  for (const cb::Ref<cb::UIText>& text : texts)
    if (cb::UIText* t = text.get()) t->SetText(textToSet);
}

void UIManager::UpdateImagesFillAmount(const std::vector<cb::Ref<cb::UIImage>>& images, float fillAmount) {
  for (const cb::Ref<cb::UIImage>& image : images)
    if (cb::UIImage* i = image.get()) i->SetFillAmount(fillAmount);
}

// Uses the plain fade, so a screen blocks the pointer once it is fully in and lets it through once
// it is fully out. The field name is passed along because an unset reference cannot say which one
// it is.
void UIManager::FadeScreen(const cb::Ref<UIFadeOut>& screen, const char* field, bool in) {
  if (UIFadeOut* fader = screen.get()) {
    fader->Fade(in, kScreenFadeSpeed);
  } else {
    WarnMissingReference(*this, field);
  }
}

void UIManager::SetObjectActive(const cb::Ref<cb::SceneObject>& object, const char* field, bool active) {
  if (cb::SceneObject* o = object.get()) {
    o->SetActive(active);
  } else {
    WarnMissingReference(*this, field);
  }
}

// Panel needs nothing but an UpdateTexts method, so the two shop controllers can share this
// without a common base for it.
template <typename Panel>
void UIManager::UpdateShopPanelTexts(const cb::Ref<Panel>& panel, const char* field) {
  if (Panel* p = panel.get()) {
    p->UpdateTexts();
  } else {
    WarnMissingReference(*this, field);
  }
}

// The win screen's object carries its controller beside the fader.
void UIManager::DrawWinScreen() {
  UIFadeOut* fader = winScreen.get();
  if (!fader) return;  // already warned by the fade
  if (WinScreenController* controller = fader->GetComponent<WinScreenController>()) {
    controller->DrawWinScreen();
  } else {
    // The controller has no field of its own here, so the warning names the reference it was
    // sought through.
    WarnMissingReference(*this, "winScreen");
  }
}

}  // namespace cagebreak
