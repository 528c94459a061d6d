// Keys and a pad steer the shipped player through the joystick's own direction: WASD, the
// arrows and the left stick move it the way a finger dragged that way would, opposite keys
// cancel, letting go stops it, and a finger still takes over.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "game/flow/game_managers.h"
#include "game/player/controller_manager.h"
#include "game/player/key_steering.h"
#include "game/player/player_controller.h"
#include "tests/game/levels/shipped_scene.h"

namespace cagebreak {
namespace {

constexpr float kFrame = 1 / 60.0f;

TEST(KeySteering, KeysAndTheStickGiveTheJoysticksDirection) {
  cb::Scene scene;
  cb::Input& input = scene.Service<cb::Input>();
  struct Case {
    std::vector<cb::Key> keys;
    cb::Vec2 stick;
    cb::Vec3 expected;
  };
  const float d = 0.70710678f;
  const Case cases[] = {
      {{}, {}, {0, 0, 0}},
      {{cb::Key::W}, {}, {0, 1, 0}},
      {{cb::Key::Down}, {}, {0, -1, 0}},
      {{cb::Key::A, cb::Key::Up}, {}, {-d, d, 0}},
      {{cb::Key::A, cb::Key::D}, {}, {0, 0, 0}},
      {{}, {0.6f, 0.8f}, {0.6f, 0.8f, 0}},
      {{cb::Key::Right}, {0, 1}, {1, 0, 0}},  // keys win over the stick
  };
  for (const Case& c : cases) {
    for (cb::Key k : c.keys) input.Push(cb::InputEvent::KeyDown(k));
    input.Push(cb::InputEvent::Stick(c.stick));
    scene.RunFrame(kFrame);
    const cb::Vec3 got = KeyOrPadDirection(input);
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
    for (cb::Key k : c.keys) input.Push(cb::InputEvent::KeyUp(k));
  }
}

TEST(KeySteering, WMovesTheShippedPlayerUpTheScreenAndLettingGoStopsIt) {
  testing::ShippedScene s;
  cb::Scene& scene = *s.scene;
  cb::Input& input = scene.Service<cb::Input>();
  GameManagers* hub = s.StartFirstLevel(30);
  ASSERT_NE(hub, nullptr);
  PlayerController* player = hub->player.get();

  const cb::Vec3 before = player->transform().position();
  input.Push(cb::InputEvent::KeyDown(cb::Key::W));
  for (int i = 0; i < 60; ++i) scene.RunFrame(kFrame);
  EXPECT_TRUE(player->moving);
  EXPECT_LT(player->transform().position().z - before.z, -0.5f) << "up the screen is away from the camera";

  input.Push(cb::InputEvent::KeyUp(cb::Key::W));
  scene.RunFrame(kFrame);
  EXPECT_FALSE(player->moving);
  EXPECT_EQ(player->controllerManager->inputDirection, cb::Vec3{});

  input.Push(cb::InputEvent::Stick({1, 0}));
  scene.RunFrame(kFrame);
  EXPECT_TRUE(player->moving);
  EXPECT_EQ(player->controllerManager->inputDirection, (cb::Vec3{1, 0, 0}));
  input.Push(cb::InputEvent::Stick({}));
  scene.RunFrame(kFrame);
  EXPECT_FALSE(player->moving);
}

}  // namespace
}  // namespace cagebreak
