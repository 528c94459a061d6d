// The bot on the real player controller: its thumb on the real joystick walks the player's
// fighter to the nearest enemy, through the same pointer events a touch screen gives.
#include <gtest/gtest.h>

#include "engine/input/input.h"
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

TEST(AutoplayBotPlaying, WalksThePlayerToTheNearestEnemyWithTheJoystick) {
  testing::AIScene s;
  PlayerController& p = s.PlayerWithController();
  // The joystick as the shipped template lays it out, doing its own per-frame work.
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
  cb::SceneObject& enemy = s.scene->CreateObject("Enemy");  // what the bot sees: a kind and a place
  enemy.transform().SetPosition({10, 0, 0});
  s.scene->CreateObject("Enemy").transform().SetPosition({-20, 0, 0});  // farther away
  s.Begin();
  s.hub->gameInProgress = true;

  AutoplayBot bot(*s.scene);
  cb::Input& input = s.scene->Service<cb::Input>();
  const float before = GameManagers::Distance(p.transform().position(), enemy.transform().position());
  for (long long frame = 1; frame <= 64; ++frame) {
    bot.Feed(input, {frame, frame * static_cast<double>(testing::kFrame)});
    s.scene->RunFrame(testing::kFrame);
  }
  const cb::Vec3 at = p.transform().position();
  EXPECT_TRUE(p.moving) << "the finger is on the joystick";
  EXPECT_GT(at.x, 1.5f) << "walked toward the near enemy";
  EXPECT_NEAR(at.z, 0, 0.1f);
  EXPECT_LT(GameManagers::Distance(at, enemy.transform().position()), before);
}

}  // namespace
}  // namespace cagebreak
