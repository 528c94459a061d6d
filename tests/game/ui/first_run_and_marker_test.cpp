// Cues for a new player in the shipped scene: the steering hint shows during play until the
// first steer and never again (it is kept in the settings), and the ally disc marks recruited
// living allies only.
#include <gtest/gtest.h>

#include "engine/app/settings_service.h"
#include "engine/core/scene.h"
#include "engine/mesh/renderer.h"
#include "engine/ui/ui_group.h"
#include "game/ai/ai_controller.h"
#include "game/combat/character.h"
#include "game/flow/game_managers.h"
#include "game/player/player_controller.h"
#include "game/ui/ally_marker.h"
#include "tests/game/levels/shipped_scene.h"

namespace cagebreak {
namespace {

constexpr float kFrame = 1 / 60.0f;

float AlphaOf(cb::Scene& scene, const char* name) {
  cb::SceneObject* o = scene.Find(name);
  EXPECT_NE(o, nullptr) << name;
  return o ? o->GetComponent<cb::UIGroup>()->alpha : -1;
}

TEST(FirstRun, TheSteeringHintShowsDuringPlayUntilTheFirstSteer) {
  testing::ShippedScene s;
  cb::Scene& scene = *s.scene;
  auto run = [&](int n) {
    for (int i = 0; i < n; ++i) scene.RunFrame(kFrame);
  };
  run(2);
  EXPECT_EQ(AlphaOf(scene, "MoveHint"), 0.0f);
  GameManagers* hub = scene.FindWithTag("GameManagers")->GetComponent<GameManagers>();
  hub->StartLevel(true, false);
  run(30);
  EXPECT_EQ(AlphaOf(scene, "MoveHint"), 1.0f);

  hub->player->moving = true;  // the first steer
  run(1);
  hub->player->moving = false;
  run(1);
  EXPECT_EQ(AlphaOf(scene, "MoveHint"), 0.0f);
  EXPECT_TRUE(scene.Service<cb::SettingsService>().current().moveHintDone);
  hub->gameInProgress = false;
  hub->StartLevel(false, true);  // a restart of the level
  run(30);
  EXPECT_EQ(AlphaOf(scene, "MoveHint"), 0.0f) << "never again";
}

TEST(AllyMarker, MarksRecruitedLivingAlliesOnly) {
  testing::ShippedScene s;
  cb::Scene& scene = *s.scene;
  GameManagers* hub = s.StartFirstLevel(30);
  ASSERT_NE(hub, nullptr);
  ASSERT_FALSE(hub->enemies.empty());
  cb::SceneObject& fighter = *hub->enemies.front();
  AllyMarker* marker = fighter.FindChild("AllyMarker")->GetComponent<AllyMarker>();
  ASSERT_NE(marker, nullptr);
  Character& c = *marker->character;
  EXPECT_EQ(&c.sceneObject(), &fighter);
  EXPECT_FALSE(marker->disc->enabled()) << "an enemy";

  fighter.SetName("Ally");
  scene.RunFrame(kFrame);
  EXPECT_TRUE(marker->disc->enabled());
  c.active = false;  // waiting to be freed
  scene.RunFrame(kFrame);
  EXPECT_FALSE(marker->disc->enabled());
  c.active = true;
  c.health = 0;
  scene.RunFrame(kFrame);
  EXPECT_FALSE(marker->disc->enabled()) << "fallen";
}

}  // namespace
}  // namespace cagebreak
