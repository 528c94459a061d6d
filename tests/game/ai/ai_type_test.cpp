// What applying each AIType sets on a fighter, against the hub's tuning: name, size, agent
// speed and stopping distance, vision, weapons, animation booleans, health, lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai_fixture.h"
#include "engine/anim/animation_controller.h"
#include "game/ai/ai_type_table.h"

namespace cagebreak {
namespace {

using testing::AIScene;

struct TypeRow {
  AIType type;
  const char* name;
  cb::Vec3 scale;
  float speed;
  float stoppingDistance;
  float viewRadius;
  bool weapon, melee, rocket;
  bool meleePatrol, isMelee, peasant, boss;
  float health;
  float canvasAlpha;
};

TEST(AIType, ChangeAIType_AppliesEachRowOfTheTable) {
  const TypeRow rows[] = {
      {AIType::Ally, "Ally", {1, 1, 1}, 3, 0.5f, 11, true, false, false, false, false, false, false, 30, 0},
      {AIType::Enemy, "Enemy", {1, 1, 1}, 3, 0.1f, 12, true, false, false, false, false, false, false, 20, 1},
      {AIType::EnemyPatrol, "CageGuardian", {1, 1, 1}, 3, 0.1f, 13, true, false, false, false, false, false, false,
       40, 1},
      {AIType::EnemyMelee, "EnemyMelee", {1.2f, 1.2f, 1.2f}, 3, 0.1f, 14, false, true, false, false, true, false,
       false, 20, 1},
      {AIType::EnemyPeasant, "EnemyPeasant", {0.9f, 0.9f, 0.9f}, 3, 0.1f, 15, false, false, false, false, false, true,
       false, 20, 1},
      {AIType::EnemyRocketLauncher, "EnemyRocketLauncher", {1.1f, 1.1f, 1.1f}, 2.5f, 0.8f, 16, true, false, true,
       false, false, false, false, 20, 1},
      {AIType::EnemyPatrolRocketLauncher, "EnemyRocketLauncher", {1.1f, 1.1f, 1.1f}, 2.5f, 0.8f, 16, false, false,
       true, false, false, false, false, 20, 1},
      {AIType::EnemyPatrolMelee, "EnemyMelee", {1.2f, 1.2f, 1.2f}, 2, 0.1f, 14, false, true, false, true, true, false,
       false, 20, 1},
      {AIType::Boss, "Boss", {2, 2, 2}, 1.5f, 8.7f, 17, true, false, false, false, false, false, true, 100, 1},
  };
  for (const TypeRow& row : rows) {
    SCOPED_TRACE(row.name);
    AIScene s;
    s.hub->allyHealth = 30;
    s.PlayerWithController({0, 0, -20});
    AIController& ai = s.Fighter(row.type, {0, 0, 5});
    s.Begin();
    Character& c = *ai.character;
    EXPECT_EQ(ai.aiType, row.type);
    EXPECT_EQ(ai.sceneObject().name(), row.name);
    EXPECT_EQ(c.transform().localScale(), row.scale);
    EXPECT_FLOAT_EQ(ai.navigationAgent->speed, row.speed);
    EXPECT_FLOAT_EQ(ai.navigationAgent->stoppingDistance, row.stoppingDistance);
    EXPECT_FLOAT_EQ(c.fieldOfView->viewRadius, row.viewRadius);
    EXPECT_EQ(ai.weapon->activeSelf(), row.weapon);
    EXPECT_EQ(ai.meleeWeapon->activeSelf(), row.melee);
    EXPECT_EQ(ai.rocketLauncher->activeSelf(), row.rocket);
    cb::AnimationController* a = c.animator();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetBool("MeleePatrol"), row.meleePatrol);
    EXPECT_EQ(a->GetBool("Melee"), row.isMelee);
    EXPECT_EQ(a->GetBool("Peasant"), row.peasant);
    EXPECT_EQ(a->GetBool("IsBoss"), row.boss);
    EXPECT_FLOAT_EQ(c.health, row.health);
    EXPECT_FLOAT_EQ(c.characterCanvas->uiGroup->alpha, row.canvasAlpha);
    EXPECT_FALSE(c.characterCanvas->uiGroup->blocksRaycasts);
    cb::Ref<cb::SceneObject> self(&ai.sceneObject());
    bool ally = row.type == AIType::Ally;
    EXPECT_EQ(std::count(s.hub->allies.begin(), s.hub->allies.end(), self), ally ? 1 : 0);
    EXPECT_EQ(std::count(s.hub->enemies.begin(), s.hub->enemies.end(), self), ally ? 0 : 1);
  }
}

// Materials: only the rows that apply one change the body; a waiting ally wears the waiting
// colour, a living one the ally colour; the boss its own.
TEST(AIType, MaterialsFollowTheApplyFlagAndTheWaitingState) {
  struct Row {
    AIType type;
    bool active;
    const char* expected;  // nullptr: the template's own material stays
  };
  const Row rows[] = {
      {AIType::Ally, true, "materials/fighter_ally.json"},
      {AIType::Ally, false, "materials/fighter_player.json"},
      {AIType::EnemyPatrol, true, "materials/fighter_enemy.json"},
      {AIType::Boss, true, "materials/fighter_boss.json"},
      {AIType::Enemy, true, nullptr},
      {AIType::EnemyMelee, true, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.type));
    AIScene s;
    s.PlayerWithController({0, 0, -20});
    AIController& ai = s.Fighter(row.type, {0, 0, 5}, row.active);
    const cb::Material* before = ai.character->meshRenderers.at(0)->material();
    s.Begin();
    const cb::Material* now = ai.character->meshRenderers.at(0)->material();
    if (row.expected)
      EXPECT_EQ(now, s.assets.Load<cb::Material>(row.expected).get());
    else
      EXPECT_EQ(now, before);
  }
}

// An inactive fighter: named "AllyDeactivated" every frame, weapons hidden, restart flag up;
// an inactive enemy is in neither list, an inactive ally is in allies from its start.
TEST(AIController, InactiveFightersWaitHiddenAndOnlyAlliesAreListed) {
  AIScene s;
  s.PlayerWithController({0, 0, -20});
  AIController& enemy = s.Fighter(AIType::Enemy, {0, 0, 5}, false);
  AIController& ally = s.Fighter(AIType::Ally, {3, 0, 5}, false);
  // Weapon objects are optional: a fighter without a gun or club still hides the rest.
  enemy.weapon = nullptr;
  enemy.meleeWeapon = nullptr;
  s.Begin();
  s.Frames(3);
  for (AIController* ai : {&enemy, &ally}) {
    EXPECT_EQ(ai->sceneObject().name(), "AllyDeactivated");
    EXPECT_TRUE(ai->character->restartTrigger);
    EXPECT_FALSE(ai->rocketLauncher->activeSelf());
    EXPECT_TRUE(ai->character->animator()->GetBool("Stopped"));
  }
  EXPECT_FALSE(ally.weapon->activeSelf());
  EXPECT_FALSE(enemy.navigationAgent->enabled()) << "an inactive non-ally's agent is off";
  EXPECT_TRUE(s.hub->enemies.empty());
  ASSERT_EQ(s.hub->allies.size(), 1u);
  EXPECT_EQ(s.hub->allies[0].get(), &ally.sceneObject());
}

// A fighter template without an overhead canvas still takes its type.
TEST(AIController, AFighterWithoutOverheadCanvasStillTakesItsType) {
  AIScene s;
  s.PlayerWithController({0, 0, -20});
  AIController& ai = s.Fighter(AIType::EnemyMelee, {0, 0, 5});
  ai.character->characterCanvas = nullptr;
  s.Begin();
  EXPECT_EQ(ai.sceneObject().name(), "EnemyMelee");
  EXPECT_TRUE(ai.meleeWeapon->activeSelf());
}

// A patrol turning into its attack type keeps its health fraction against the new maximum;
// a melee patrol keeps its health as it is.
TEST(AIController, UpdateAndSetRightHealthRescalesByTheMaximumsOfBothTypes) {
  AIScene s;
  s.PlayerWithController({0, 0, -20});
  AIController& ai = s.Fighter(AIType::EnemyPatrol, {0, 0, 5});
  s.Begin();
  ai.character->health = 20;  // half of the guardian's 40
  ai.aiType = AIType::Enemy;
  ai.UpdateAndSetRightHealth(AIType::EnemyPatrol);
  EXPECT_FLOAT_EQ(ai.character->health, 10) << "half of enemyCurrentHealth 20";
  ai.character->health = 7;
  ai.aiType = AIType::EnemyMelee;
  ai.UpdateAndSetRightHealth(AIType::EnemyPatrolMelee);
  EXPECT_FLOAT_EQ(ai.character->health, 7);
  // An old maximum tuned to zero would scale to infinity: the health stays as it is.
  s.hub->cageGuardianHealth = 0;
  ai.aiType = AIType::Enemy;
  ai.UpdateAndSetRightHealth(AIType::EnemyPatrol);
  EXPECT_FLOAT_EQ(ai.character->health, 7);
}

}  // namespace
}  // namespace cagebreak
