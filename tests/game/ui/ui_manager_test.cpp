// UIManager: which screens each SwitchScreen value fades in and out, and the stat displays
// against hand-computed strings (display rounding halves to even).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/game/ui/screens_fixture.h"

namespace cagebreak {
namespace {

using testing::ScreensScene;

// One call of SwitchScreen and its expected outcome. The strings in shown are scene object names,
// matched against sceneObject().name(), so renaming a screen's object means changing the rows too.
struct SwitchRow {
  Screen screen;
  bool shopToggle;
  std::set<std::string> shown;  // every other screen ends hidden
};

TEST(UIManager, SwitchScreenFadesTheScreensOfItsRow) {
  const SwitchRow rows[] = {
      {Screen::StartScreen, false, {"StartScreen"}},
      {Screen::WinScreen, false, {"WinScreen"}},
      {Screen::LoseScreen, false, {"LoseScreen"}},
      {Screen::Shop, false, {"Hud", "Shop"}},
      {Screen::Shop, true, {"Hud", "Shop"}},
      {Screen::GangShop, false, {"Hud", "GangShop"}},
      {Screen::Hud, false, {"Hud"}},
      {Screen::Hud, true, {"Hud", "Shop"}},  // the HUD stays in while a shop is open
  };
  for (const SwitchRow& row : rows) {
    // A fresh scene for each row keeps one switch's fades from carrying over into the next.
    ScreensScene s;
    s.Frames(1);
    UIFadeOut* all[] = {s.ui->startScreen.get(), s.ui->shop.get(), s.ui->gangShop.get(),
                        s.ui->hud.get(), s.ui->winScreen.get(), s.ui->loseScreen.get()};
    // Every screen half faded, half of them blocking: each end state must be set by its fade.
    bool blocks = false;
    // Runs after the first frame, so whatever start-up did to the groups is overwritten before the
    // switch.
    for (UIFadeOut* f : all) {
      ScreensScene::Group(f).alpha = 0.5f;
      // Flips the flag and stores it in one go: start, gang shop and win screens begin blocking,
      // the other three do not.
      ScreensScene::Group(f).blocksRaycasts = blocks = !blocks;
    }
    s.ui->SwitchScreen(row.screen, row.shopToggle);
    // The first step already runs inside SwitchScreen, so the fades need two frames here and the
    // other two are slack.
    s.Frames(4);  // speed 30 from 0.5: two steps and the end step
    // Checks all six screens, so a row also fails when a screen it does not list fades in.
    for (UIFadeOut* f : all) {
      const std::string& name = f->sceneObject().name();
      const bool shown = row.shown.count(name) > 0;
      EXPECT_TRUE(shown ? ScreensScene::Shown(f) : ScreensScene::Hidden(f))
          << "switching to " << *EnumInfoOf(row.screen).NameOf(static_cast<int>(row.screen))
          << " (shopToggle " << row.shopToggle << "): " << name << " should be "
          << (shown ? "shown" : "hidden") << ", alpha " << ScreensScene::Group(f).alpha;
    }
  }
}

TEST(UIManager, StartAndWinScreensBringBackTheirButtonAndDropTheLoadingNote) {
  ScreensScene s;
  // Set before the switch, because no frame runs in this test: texts, buttons and notes must
  // change inside the SwitchScreen call itself.
  s.levels->currentLevel = 2;
  // Button and note start opposite to what the start screen must leave, so the last two checks
  // pass only if the switch sets them.
  s.startButton->SetActive(false);
  s.startLoading->SetActive(true);
  s.ui->SwitchScreen(Screen::WinScreen, false);
  EXPECT_TRUE(s.nextButton->activeSelf());
  EXPECT_FALSE(s.winLoading->activeSelf());
  EXPECT_EQ(s.levelText->text, "3") << "the level just won, counted from 1";
  EXPECT_FALSE(s.startButton->activeSelf()) << "the win screen leaves the start button alone";
  s.ui->SwitchScreen(Screen::StartScreen, false);
  EXPECT_TRUE(s.startButton->activeSelf());
  EXPECT_FALSE(s.startLoading->activeSelf());
}

TEST(UIManager, AngleMeterAndTheScreenAlreadyShownChangeNothingVisible) {
  ScreensScene s;
  s.Frames(1);
  s.ui->SwitchScreen(Screen::AngleMeter, true);
  // Long enough for a fade started by mistake to show up in the checks below.
  s.Frames(10);
  EXPECT_TRUE(ScreensScene::Shown(s.ui->startScreen.get()));
  for (UIFadeOut* f : {s.ui->shop.get(), s.ui->gangShop.get(), s.ui->hud.get(), s.ui->winScreen.get(),
                       s.ui->loseScreen.get()})
    EXPECT_TRUE(ScreensScene::Hidden(f)) << f->sceneObject().name();

  s.ui->SwitchScreen(Screen::Hud, false);
  s.Frames(3);
  // Stops the test here if the HUD is not fully in, since the second switch would then not be
  // testing a screen already shown.
  ASSERT_TRUE(ScreensScene::Shown(s.ui->hud.get()));
  s.ui->SwitchScreen(Screen::Hud, false);
  EXPECT_TRUE(ScreensScene::Shown(s.ui->hud.get())) << "a fade from 1 ends inside the call";
  EXPECT_TRUE(ScreensScene::Hidden(s.ui->startScreen.get()));
}

// The first six fields are inputs written to the hub and the currency; the rest are the expected
// displays.
struct StatRow {
  float shootDelay, currentShootDelay, minimumShootDelay;
  float damage, gang;
  int32_t coins;
  const char* fireRate;
  // After a purchase this is the minimum delay over the current one: 0.1 / 0.4 = 0.25.
  float fireRateFill;
  const char* damageText;
  const char* gangText;
  const char* coinsText;
  // Damage over 100, held at 1: 12.5 gives 0.125 and 150 gives 1.
  float damageFill;
};

TEST(UIManager, UpdateStatTextsWritesEveryDisplay) {
  // Equal starting and current delays mean no purchase. In the second row the plain formulas would
  // give 1 / 0.2 = "5" and a bar of 0.1 / 0.2 = 0.5, so the fixed values are told apart from
  // computed ones.
  const StatRow rows[] = {
      // No fire-rate purchase yet: "1" and a quarter bar whatever the starting delay.
      {0.5f, 0.5f, 0.1f, 10, 0, 0, "1", 0.25f, "10", "0", "0", 0.1f},
      {0.2f, 0.2f, 0.1f, 10, 0, 0, "1", 0.25f, "10", "0", "0", 0.1f},
      // 1 / 0.4 = 2.5 shots per second: halves go to the even neighbour.
      {0.5f, 0.4f, 0.1f, 12.5f, 3, 1500, "2", 0.25f, "12.5", "3", "1500", 0.125f},
      // 1 / 0.6666667 = 1.5 -> 2; 1 / 0.2857143 = 3.4999998 in single precision -> 3.
      {1.0f, 0.6666667f, 0.1f, 150, 12, -42, "2", 0.1f / 0.6666667f, "150", "12", "-42", 1},
      {1.0f, 0.2857143f, 0.1f, 0.5f, 1, 7, "3", 0.1f / 0.2857143f, "0.5", "1", "7", 0.005f},
      {0.5f, 0.16f, 0.16f, 12345678, 0, 2147483647, "6", 1, "1.234568E+07", "0", "2147483647", 1},
  };
  for (const StatRow& r : rows) {
    ScreensScene s;
    // Two texts, so that writing only the first entry of the array is caught.
    cb::UIText* fireRate[] = {&s.Text("FireRate1"), &s.Text("FireRate2")};
    cb::UIText& coins = s.Text("Coins");
    cb::UIText& damage = s.Text("Damage");
    cb::UIText& gang = s.Text("Gang");
    cb::UIImage& fireRateBar = s.Image("FireRateBar");
    cb::UIImage& damageBar = s.Image("DamageBar");
    s.ui->fireRateTexts = {fireRate[0], fireRate[1]};
    s.ui->coinsTexts = {&coins};
    s.ui->damageAmountTexts = {&damage};
    s.ui->gangAmountTexts = {&gang};
    s.ui->fireRateFillBars = {&fireRateBar};
    s.ui->damageFillBars = {&damageBar};
    s.hub->playerShootDelay = r.shootDelay;
    s.hub->playerCurrentShootDelay = r.currentShootDelay;
    s.hub->playerMinimumShootDelay = r.minimumShootDelay;
    s.hub->playerCurrentDamage = r.damage;
    s.hub->currentGangMemberAmount = r.gang;
    s.currency->coins = r.coins;
    // Called with no frame run first: the first frame's reset would zero the coins set above.
    s.ui->UpdateStatTexts();
    // The current delay differs in every row, so it is enough to identify a failing one.
    const std::string row = std::string("row with current delay ") + std::to_string(r.currentShootDelay);
    EXPECT_EQ(fireRate[0]->text, r.fireRate) << row;
    EXPECT_EQ(fireRate[1]->text, r.fireRate) << row << ": every text of the array";
    EXPECT_FLOAT_EQ(fireRateBar.fillAmount, r.fireRateFill) << row;
    EXPECT_EQ(coins.text, r.coinsText) << row;
    EXPECT_EQ(damage.text, r.damageText) << row;
    EXPECT_EQ(gang.text, r.gangText) << row;
    EXPECT_FLOAT_EQ(damageBar.fillAmount, r.damageFill) << row << " (bars clamp to 0..1)";
  }
}

TEST(UIManager, TheStatDisplaysShowTheStartingValuesOnceTheManagerStarts) {
  ScreensScene s;
  cb::UIText& coins = s.Text("Coins");
  s.ui->coinsTexts = {&coins};
  // Not zero, so the "0" below can only come from the reset.
  s.currency->coins = 25;
  s.Frames(1);
  EXPECT_EQ(coins.text, "0") << "the hub's reset zeroed the coins and rewrote the texts";
  // No frame and no UpdateStatTexts call follows, so AddCoins itself must refresh the text;
  // without the reset it would read 28.
  s.currency->AddCoins(3);
  EXPECT_EQ(coins.text, "3");
}

}  // namespace
}  // namespace cagebreak
