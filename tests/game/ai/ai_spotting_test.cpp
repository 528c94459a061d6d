// Target choice: enemies take only the player, never fighters of any kind, and nobody while
// the player is inside its base; the spotting cry sounds when the player is acquired.
#include <gtest/gtest.h>

#include "ai_fixture.h"

namespace cagebreak {
namespace {

using testing::AIScene;

constexpr const char* kCry = "sounds/enemy_spots_player.wav";

struct Standoff {
  AIScene s;
  AIController* enemy = nullptr;
  Standoff() {
    s.hub->enemyShootDelay = 100;  // no shots to get in the way
    s.PlayerWithController({0, 0, 0});
    enemy = &s.Fighter(AIType::Enemy, {0, 0, 6});
    enemy->canCirclePlayer = false;
    enemy->transform().SetEulerAngles({0, 180, 0});  // facing the player
    s.Begin();
  }
};

TEST(AISpotting, AnEnemyTakesThePlayerAndCriesOnceThenIgnoresItInTheBase) {
  Standoff t;
  t.s.Frames(64);  // two scans of the field of view
  ASSERT_FALSE(t.enemy->character->fieldOfView->visibleTargets.empty());
  EXPECT_EQ(t.enemy->character->currentTarget.get(), &t.s.controller->sceneObject());
  EXPECT_EQ(t.s.PlayedCount(kCry), 1) << "the cry is for acquiring, not for every frame in sight";
  EXPECT_FLOAT_EQ(t.enemy->character->fieldOfView->viewAngle, 120) << "the type's spot angle once found";

  t.s.controller->inBase = true;
  t.s.Frames(1);
  EXPECT_FALSE(t.enemy->character->currentTarget) << "the player is safe in its base";
  EXPECT_FALSE(t.enemy->characterToMeleeDamage);
  t.s.controller->inBase = false;
  t.s.Frames(1);
  EXPECT_EQ(t.enemy->character->currentTarget.get(), &t.s.controller->sceneObject());
  EXPECT_EQ(t.s.PlayedCount(kCry), 2) << "acquired again";
}

TEST(AISpotting, FightersOfEveryKindAreNeverTargets) {
  Standoff t;
  t.s.Frames(2);
  FieldOfView& view = *t.enemy->character->fieldOfView;
  view.StopAllRoutines();  // no scans: the test writes what it sees
  for (const char* name : {"Enemy", "CageGuardian", "Boss", "AllyDeactivated", "Ally", "EnemyMelee", "EnemyPeasant",
                           "EnemyRocketLauncher"}) {
    SCOPED_TRACE(name);
    cb::SceneObject& other = t.s.scene->CreateObject(name);
    view.visibleTargets = {&other};
    t.s.Frames(1);
    EXPECT_FALSE(t.enemy->character->currentTarget);
    t.s.scene->Destroy(&other);
  }
  view.visibleTargets = {&t.s.controller->sceneObject()};
  t.s.Frames(1);
  EXPECT_EQ(t.enemy->character->currentTarget.get(), &t.s.controller->sceneObject());
}

// An ally shares the player's target and turns towards it.
TEST(AISpotting, AnAllyTakesThePlayersTarget) {
  AIScene s;
  s.hub->allyShootDelay = 100;
  s.PlayerWithController({0, 0, 0});
  AIController& ally = s.Fighter(AIType::Ally, {2, 0, 0});
  s.Begin();
  cb::SceneObject& enemy = s.scene->CreateObject("Enemy");
  enemy.transform().SetPosition({2, 0, 10});
  s.player->fieldOfView->StopAllRoutines();
  s.player->fieldOfView->visibleTargets = {&enemy};
  s.Frames(2);
  EXPECT_EQ(ally.character->currentTarget.get(), &enemy);
}

}  // namespace
}  // namespace cagebreak
