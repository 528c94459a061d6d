// The bot on the real player controller: its thumb on the real joystick walks the player's
// fighter to the nearest enemy, through the same pointer events a touch screen gives.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/player/autoplay_bot.h"
#include "game/ui/ui_fade_out.h"
#include "tests/game/ai/ai_fixture.h"

namespace cagebreak {
namespace {

cb::UIRect& JoystickPart(cb::Scene& scene, const char* name, float width, cb::SceneObject& parent) {
  cb::SceneObject& o = scene.CreateObject(name, &parent);
  cb::UIRect& r = o.AddComponent<cb::UIRect>();
  r.sizeDelta = {width, width};
  o.AddComponent<cb::UIImage>();
  return r;
}

// The AI scene's player with the joystick as the shipped template lays it out, doing its own
// per-frame work, and the bot's thumb on it.
struct BotPlaying {
  testing::AIScene s;
  PlayerController& p = s.PlayerWithController();
  AutoplayBot bot{*s.scene};
  long long frame = 0;

  BotPlaying() {
    cb::SceneObject& canvas = s.scene->CreateObject("JoystickCanvas");
    canvas.AddComponent<cb::UICanvas>();
    cb::SceneObject& controls = s.scene->CreateObject("TouchControls", &canvas);
    controls.AddComponent<cb::UIGroup>().alpha = 0;
    s.joystick->touchControllors = &controls.AddComponent<UIFadeOut>();
    s.joystick->controllerCircle = &JoystickPart(*s.scene, "Ring", 200, controls);
    s.joystick->controllerFingerStick = &JoystickPart(*s.scene, "Knob", 80, controls);
    s.joystick->inputPointer = &JoystickPart(*s.scene, "Finger", 30, controls);
    s.joystick->gameManagers = s.hub;
    s.joystick->SetEnabled(true);
  }

  void Begin() {
    s.Begin();
    s.hub->gameInProgress = true;
  }

  void Seconds(double seconds) {
    cb::Input& input = s.scene->Service<cb::Input>();
    for (const long long end = frame + static_cast<long long>(seconds / testing::kFrame); frame < end;) {
      ++frame;
      bot.Feed(input, {frame, frame * static_cast<double>(testing::kFrame)});
      s.scene->RunFrame(testing::kFrame);
    }
  }

  void FinishLineAt(cb::Vec3 at) {
    cb::SceneObject& finish = s.scene->CreateObject("FinishLine");
    finish.SetTag("WinTrigger");
    finish.transform().SetPosition(at);
  }
};

TEST(AutoplayBotPlaying, WalksThePlayerToTheNearestEnemyWithTheJoystick) {
  BotPlaying b;
  testing::AIScene& s = b.s;
  PlayerController& p = b.p;
  cb::SceneObject& enemy = s.scene->CreateObject("Enemy");  // what the bot sees: a kind and a place
  enemy.transform().SetPosition({10, 0, 0});
  s.scene->CreateObject("Enemy").transform().SetPosition({-20, 0, 0});  // farther away
  b.Begin();
  const float before = GameManagers::Distance(p.transform().position(), enemy.transform().position());
  b.Seconds(1);
  const cb::Vec3 at = p.transform().position();
  EXPECT_TRUE(p.moving) << "the finger is on the joystick";
  EXPECT_GT(at.x, 1.5f) << "walked toward the near enemy";
  EXPECT_NEAR(at.z, 0, 0.1f);
  EXPECT_LT(GameManagers::Distance(at, enemy.transform().position()), before);
}

TEST(AutoplayBotPlaying, GoesAroundACrateInTheWayToTheFinishLine) {
  BotPlaying b;
  cb::SceneObject& crate = b.s.scene->CreateObject("Crate");
  crate.transform().SetPosition({0, 0.75f, 3});
  crate.transform().SetLocalScale({4, 1.5f, 1});
  crate.AddComponent<cb::BoxCollider>();
  b.FinishLineAt({0, 0, 14});
  b.Begin();
  b.Seconds(1);
  ASSERT_LT(b.p.transform().position().z, 2.5f) << "the crate stops the straight walk";
  b.Seconds(4);
  EXPECT_GT(b.p.transform().position().z, 6) << "past the crate";
}

// Two crates with a gap between them, the player in front of one: quarter-turn detours of one
// length carry it from the face of one crate to the face of the other and back for ever. The
// detour follows the mesh's path through the gap.
TEST(AutoplayBotPlaying, GetsThroughTheGapBetweenTwoCrates) {
  BotPlaying b;
  for (float x : {-2.5f, 2.5f}) {
    cb::SceneObject& crate = b.s.scene->CreateObject("Crate");
    crate.transform().SetPosition({x, 0.75f, 3});
    crate.transform().SetLocalScale({2, 1.5f, 1});
    crate.AddComponent<cb::BoxCollider>();
    crate.AddComponent<cb::MeshRenderer>().mesh = b.s.assets.Load<cb::Mesh>("builtin:box");
  }
  b.s.nav->Build();
  b.FinishLineAt({0, 0, 24});
  b.Begin();
  b.p.transform().SetPosition({-2.3f, 0, 0});
  b.Seconds(7);
  EXPECT_GT(b.p.transform().position().z, 6) << "past the crates";
}

TEST(AutoplayBotPlaying, LeavesACoinItCannotCollectAndMakesForTheFinishLine) {
  BotPlaying b;
  // Over the player's head, out of its body's reach: walking under it collects nothing.
  b.s.scene->CreateObject("Coin").transform().SetPosition({3, 4, 0});
  b.FinishLineAt({0, 0, 14});
  b.Begin();
  b.Seconds(1.5);
  EXPECT_GT(b.p.transform().position().x, 2) << "walked to the coin first";
  EXPECT_LT(b.p.transform().position().z, 1);
  b.Seconds(AutoplayBot::kCoinPatience + 1);
  EXPECT_GT(b.p.transform().position().z, 2) << "the coin is left: on to the finish line";
}

}  // namespace
}  // namespace cagebreak
