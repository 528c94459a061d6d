// The bot plays through the pointer only: it taps labelled buttons that show and steers the
// real joystick toward what it should walk to, as seen through the camera.
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game/combat/character.h"
#include "game/player/autoplay_bot.h"
#include "joystick_fixture.h"

namespace cagebreak {
namespace {

class TapCounter : public cb::Component {
  CB_COMPONENT(TapCounter, cb::Component)
 public:
  int taps = 0;
  void Tap() { ++taps; }
};
void TapCounter::Describe(cb::TypeBuilder<TapCounter>& t) { t.Operation("Tap", &TapCounter::Tap); }

struct BotScene : testing::JoystickScene {
  AutoplayBot bot{*scene};
  TapCounter* counter = nullptr;
  cb::UIGroup* screenGroup = nullptr;

  BotScene() {
    scene->Service<cb::UISystem>();
    hub->player->sceneObject().SetTag("Player");
    // A camera behind and above the player, looking down at it along +z.
    cb::SceneObject& cam = scene->CreateObject("Camera");
    cam.AddComponent<cb::Camera>();
    cam.transform().SetPosition({0, 12, -10});
    cam.transform().LookAt({0, 0, 0});
    counter = &scene->CreateObject("Counter").AddComponent<TapCounter>();
  }

  // A screen with one button at (270, 600) labelled `label`, clicking the counter.
  void AddScreen(const std::string& label) {
    cb::SceneObject& canvas = scene->CreateObject("Screen");
    canvas.AddComponent<cb::UICanvas>().sortingOrder = 5;
    screenGroup = &canvas.AddComponent<cb::UIGroup>();
    cb::SceneObject& b = scene->CreateObject("Button", &canvas);
    cb::UIRect& rect = b.AddComponent<cb::UIRect>();
    rect.sizeDelta = {240, 90};
    rect.SetPosition({270, 600, 0});
    b.AddComponent<cb::UIImage>();
    b.AddComponent<cb::UIButton>().onClick.push_back({counter, "Tap", {}});
    cb::SceneObject& t = scene->CreateObject("Label", &b);
    t.AddComponent<cb::UIRect>().sizeDelta = {240, 90};
    t.AddComponent<cb::UIText>().text = label;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      const long long frame = scene->time().frameCount() + 1;
      bot.Feed(input, {frame, frame * static_cast<double>(testing::kFrame)});
      Frame();
    }
  }
};

TEST(AutoplayBot, TapsAShownStartButtonOnceAndLeavesOtherButtonsAlone) {
  for (const char* label : {"START", "Next", "Restart"}) {
    BotScene s;
    s.AddScreen(label);
    s.Frames(4);
    EXPECT_EQ(s.counter->taps, 1) << label << ": one tap, then it waits to see what happened";
  }
  BotScene s;
  s.AddScreen("Buy 50");
  s.Frames(20);
  EXPECT_EQ(s.counter->taps, 0) << "a shop button is not a way on";
  BotScene hidden;
  hidden.AddScreen("Start");
  hidden.screenGroup->alpha = 0;  // faded out
  hidden.Frames(20);
  EXPECT_EQ(hidden.counter->taps, 0);
}

TEST(AutoplayBot, SteersTheJoystickTowardTheNearestEnemyElseTheFinishLine) {
  struct Case {
    cb::Vec3 enemy;
    bool withEnemy;
    cb::Vec2 expected;  // unit screen direction
  };
  const Case cases[] = {
      {{6, 0, 0}, true, {1, 0}},    // to the right
      {{0, 0, 6}, true, {0, 1}},    // ahead: up the screen
      {{-6, 0, 0}, true, {-1, 0}},  // to the left
      {{}, false, {0, 1}},          // nothing to fight: the finish line ahead
  };
  for (const Case& c : cases) {
    BotScene s;
    const cb::Vec3 start = GameManagers::kPlayerStartPosition;  // where the hub's start puts it
    if (c.withEnemy) {
      s.scene->CreateObject("Enemy").transform().SetPosition(start + c.enemy);
      s.scene->CreateObject("Enemy").transform().SetPosition(start + c.enemy * 4.0f);  // farther
    }
    cb::SceneObject& finish = s.scene->CreateObject("FinishLine");
    finish.SetTag("WinTrigger");
    finish.transform().SetPosition(start + cb::Vec3{0, 0, 25});
    // The finish line of a section already won, nearer but behind: not the way on.
    cb::SceneObject& passed = s.scene->CreateObject("FinishLine");
    passed.SetTag("WinTrigger");
    passed.transform().SetPosition(start + cb::Vec3{3, 0, -8});
    s.Frames(3);
    const cb::Vec3 d = s.joystick->inputDirection;
    EXPECT_NEAR(d.x, c.expected.x, 0.05f) << c.enemy.x << "," << c.enemy.z;
    EXPECT_NEAR(d.y, c.expected.y, 0.05f) << c.enemy.x << "," << c.enemy.z;
    EXPECT_TRUE(s.input.PointerHeld()) << "the thumb stays on the joystick";
  }
}

TEST(AutoplayBot, StandsOffNearAnEnemyOnceTheFighterHasItInItsSights) {
  BotScene s;
  Character& body = s.player->sceneObject().AddComponent<Character>();
  body.active = true;  // standing, not fallen
  const cb::Vec3 start = GameManagers::kPlayerStartPosition;
  cb::SceneObject& enemy = s.scene->CreateObject("EnemyMelee");
  enemy.transform().SetPosition(start + cb::Vec3{AutoplayBot::kStandOff + 1, 0, 0});
  body.currentTarget = &enemy;
  s.Frames(3);
  EXPECT_TRUE(s.input.PointerHeld());
  enemy.transform().SetPosition(start + cb::Vec3{AutoplayBot::kStandOff - 1, 0, 0});
  s.Frames(2);
  EXPECT_FALSE(s.input.PointerHeld()) << "close enough and aimed at: the thumb comes off";
  EXPECT_EQ(s.joystick->inputDirection, cb::Vec3{});

  // The same enemy beside the fighter but out of its view: standing would leave both looking
  // past each other for good, so the bot walks at it and the fighter turns to face it.
  body.currentTarget = nullptr;
  s.Frames(3);
  EXPECT_TRUE(s.input.PointerHeld());
  EXPECT_NEAR(s.joystick->inputDirection.x, 1, 0.05f) << "toward the enemy, to the right";
}

// Drops lie a few units off, where the bot's stand-off left it; only a walk over them brings
// them into the coins' magnet reach.
TEST(AutoplayBot, WalksToTheNearestCoinInRangeOnceNoEnemyIsInChaseRange) {
  struct Case {
    const char* what;
    std::vector<cb::Vec3> coins;
    cb::Vec3 enemy;  // none at zero
    cb::Vec2 expected;
  };
  const float beyond = AutoplayBot::kCoinRange + 2;
  const Case cases[] = {
      {"a coin to the right", {{6, 0, 0}}, {}, {1, 0}},
      {"the nearer of two", {{8, 0, 0}, {-4, 0, 0}}, {}, {-1, 0}},
      {"an enemy in range comes first", {{6, 0, 0}}, {-12, 0, 0}, {-1, 0}},
      {"a coin out of range is left: the finish line", {{beyond, 0, 0}}, {}, {0, 1}},
  };
  for (const Case& c : cases) {
    BotScene s;
    const cb::Vec3 start = GameManagers::kPlayerStartPosition;
    for (const cb::Vec3& at : c.coins) s.scene->CreateObject("Coin").transform().SetPosition(start + at);
    if (c.enemy != cb::Vec3{}) s.scene->CreateObject("Enemy").transform().SetPosition(start + c.enemy);
    cb::SceneObject& finish = s.scene->CreateObject("FinishLine");
    finish.SetTag("WinTrigger");
    finish.transform().SetPosition(start + cb::Vec3{0, 0, 25});
    s.Frames(3);
    const cb::Vec3 d = s.joystick->inputDirection;
    EXPECT_NEAR(d.x, c.expected.x, 0.05f) << c.what;
    EXPECT_NEAR(d.y, c.expected.y, 0.05f) << c.what;
  }
}

TEST(AutoplayBot, LiftsTheThumbWhenAButtonShowsUpAndTapsIt) {
  BotScene s;
  s.scene->CreateObject("Enemy").transform().SetPosition({5, 0, 0});
  s.Frames(3);
  ASSERT_TRUE(s.input.PointerHeld());
  s.AddScreen("Restart");
  s.Frames(4);
  EXPECT_EQ(s.counter->taps, 1);
}

}  // namespace
}  // namespace cagebreak
