// The shipped scene played for a few seconds: the level starts, the fighters of the first
// section come to life as their kinds, the player walks by the joystick's direction, and no
// reference the player, the fighters or the hub need is missing.
#include <gtest/gtest.h>

#include "game/ai/ai_controller.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/flow/game_managers.h"
#include "game/player/controller_manager.h"
#include "game/player/player_controller.h"
#include "tests/game/levels/shipped_scene.h"

namespace cagebreak {
namespace {

constexpr float kFrame = 1 / 60.0f;

TEST(ShippedPlayer, TheFirstSectionComesToLifeAndThePlayerWalks) {
  testing::ShippedScene s;
  cb::Scene& scene = *s.scene;
  scene.RunFrame(kFrame);
  GameManagers* hub = scene.FindWithTag("GameManagers")->GetComponent<GameManagers>();
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(hub->player);
  PlayerController* player = hub->player->GetComponent<PlayerController>();
  ASSERT_NE(player, nullptr);
  hub->StartLevel(true, false);
  for (int i = 0; i < 60; ++i) scene.RunFrame(kFrame);
  EXPECT_TRUE(hub->gameInProgress);
  EXPECT_FALSE(hub->enemies.empty());
  for (const auto& entry : hub->enemies) {
    ASSERT_TRUE(entry);
    AIController* ai = entry->GetComponent<AIController>();
    ASSERT_NE(ai, nullptr);
    EXPECT_NE(entry->name(), "AllyDeactivated");
    EXPECT_TRUE(ai->character->active);
  }
  for (const auto& entry : hub->allies) ASSERT_TRUE(entry && entry->GetComponent<AIController>());

  // The test's thumb: the joystick's own pointer reading is off, its direction is set.
  player->controllerManager->SetEnabled(false);
  player->controllerManager->inputDirection = {0, 1, 0};
  player->moving = true;
  cb::Vec3 before = player->transform().position();
  for (int i = 0; i < 60; ++i) scene.RunFrame(kFrame);
  cb::Vec3 after = player->transform().position();
  EXPECT_GT(after.z - before.z, 0.5f) << "walked up the screen, away from the camera";
  EXPECT_TRUE(player->weapon->activeSelf());
  // The win confetti is not in the shipped scene yet; nothing else may be missing.
  for (const std::string& line : scene.Service<AuthoringWarnings>().lines())
    if (line.find("\"confetti\"") == std::string::npos) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace cagebreak
