// The movement routines on a real navigation mesh: allies reserving follow points and
// marching with the player, patrols wandering until they spot the player and turning into
// attackers.
#include <gtest/gtest.h>
#include <iostream>

#include "ai_fixture.h"
#include "engine/nav/nav_agent.h"

namespace cagebreak {
namespace {

using testing::AIScene;

struct Escort {
  AIScene s;
  cb::SceneObject* back = nullptr;   // z = -2: the first point after the sort
  cb::SceneObject* front = nullptr;  // z = -1
  Escort() {
    s.hub->allyShootDelay = 100;
    PlayerController& player = s.PlayerWithController({0, 0, 0});
    cb::SceneObject& holder = s.scene->CreateObject("AllyFollowPoints");
    front = &s.scene->CreateObject("Point", &holder);
    front->transform().SetLocalPosition({-1, 0, -1});
    back = &s.scene->CreateObject("Point", &holder);
    back->transform().SetLocalPosition({1, 0, -2});
    player.aiFollowPointParent = &holder;
    player.aiFollowPoints = {front, back};
  }
};

TEST(FollowPlayer, AnAllyReservesTheFirstFreePointMarchesWithThePlayerAndFreesItWhenItDies) {
  Escort e;
  AIController& first = e.s.Fighter(AIType::Ally, {5, 0, -5});
  e.s.Begin();
  EXPECT_EQ(e.s.controller->aiFollowPoints.at(0).get(), e.back) << "sorted by world z";
  EXPECT_EQ(e.front->name(), "AllyFollowPoint");

  e.s.Frames(16);  // past the first 0.15 s pause
  EXPECT_EQ(first.currentAllyFollowPoint.get(), e.back);
  EXPECT_EQ(e.back->name(), "Taken");
  EXPECT_EQ(e.front->name(), "AllyFollowPoint");

  // 0.1 units a frame over about 5 units, then the march locks the ally to its point.
  e.s.Frames(70);
  EXPECT_TRUE(first.currentlyMarching);
  EXPECT_NEAR(cb::Distance(first.transform().position(), e.back->transform().position()), 0, 1e-4f);

  e.s.controller->transform().SetPosition({3, 0, 4});
  e.s.Frames(2);
  EXPECT_NEAR(cb::Distance(e.back->transform().position(), cb::Vec3{4, 0, 2}), 0, 1e-4f);
  EXPECT_NEAR(cb::Distance(first.transform().position(), e.back->transform().position()), 0, 1e-4f)
      << "carried by its point";

  first.character->UpdateHealth(1000, nullptr, false);
  EXPECT_EQ(e.back->name(), "AllyFollowPoint") << "a dead ally gives its point back";
  EXPECT_FALSE(first.currentAllyFollowPoint);
}

TEST(FollowPlayer, AllyBeyondThePointsHoldsNoneAndWalksToThePlayer) {
  Escort e;
  AIController& a = e.s.Fighter(AIType::Ally, {5, 0, -5});
  AIController& b = e.s.Fighter(AIType::Ally, {-5, 0, -5});
  AIController& c = e.s.Fighter(AIType::Ally, {0, 0, 6});
  e.s.Begin();
  e.s.Frames(16);
  EXPECT_EQ(a.currentAllyFollowPoint.get(), e.back);
  EXPECT_EQ(b.currentAllyFollowPoint.get(), e.front);
  EXPECT_FALSE(c.currentAllyFollowPoint) << "every point is taken";
  e.s.Frames(80);
  float d = GameManagers::Distance(&c.sceneObject(), &e.s.controller->sceneObject());
  EXPECT_LE(d, 1.0f + 0.1f) << "within stopping distance + 0.5 (squared) of the player";
  EXPECT_FALSE(c.currentlyMarching);
}

TEST(RandomPatrol, APatrolWandersAroundItsStartThenSpotsThePlayerAndAttacks) {
  AIScene s;
  GameManagers& gm = *s.hub;
  gm.cageGuardianMinimumRandomPosition = 2;
  gm.cageGuardianMaximumRandomPosition = 2;
  gm.cageGuardianStopDistance = 4;
  gm.cageGuardianWaitTime = 0.5f;
  gm.enemyShootDelay = 100;
  s.PlayerWithController({6, 0, 14});
  AIController& patrol = s.Fighter(AIType::EnemyPatrol, {0, 0, 8});
  patrol.canCirclePlayer = false;
  s.Begin();
  EXPECT_EQ(patrol.sceneObject().name(), "CageGuardian");
  EXPECT_FLOAT_EQ(patrol.character->health, 40);

  // Without an original-position marker the patrol wanders around where it started.
  s.Frames(14);
  ASSERT_TRUE(patrol.navigationAgent->hasPath());
  cb::Vec3 goal = patrol.navigationAgent->destination();
  EXPECT_NEAR(goal.x, 2, 0.05f);
  EXPECT_NEAR(goal.z, 10, 0.05f);

  s.Frames(128);
  EXPECT_EQ(patrol.aiType, AIType::Enemy);
  EXPECT_EQ(patrol.sceneObject().name(), "Enemy");
  EXPECT_EQ(patrol.character->currentTarget.get(), &s.controller->sceneObject());
  EXPECT_FLOAT_EQ(patrol.character->health, 20) << "full guardian health as a full enemyCurrentHealth";
}

// A ring point that goes while a fighter circles is skipped, also when a random jump lands on
// it; the fighter keeps circling the points that remain.
TEST(CircleAroundPlayer, AMissingPointIsSkippedAfterARandomJump) {
  AIScene s;
  GameManagers& gm = *s.hub;
  gm.enemyShootDelay = 100;
  gm.enemyCirclePointsRadius = 1;
  gm.enemyCircleRandomRange = 0.5f;
  gm.enemyCirclePointStopDistance = 0.25f;
  gm.enemyCircleChangePositionProbability = 1;  // every step jumps
  s.PlayerWithController({0, 0, 0});
  cb::SceneObject& root = s.scene->CreateObject("PlayerRoot");
  s.player->sceneObject().SetParent(&root);
  cb::SceneObject& ring = s.scene->CreateObject("FollowPoints", &root);
  const cb::Vec3 at[] = {{4, 0, 0}, {0, 0, 4}, {-4, 0, 0}};
  std::vector<cb::SceneObject*> points;
  for (cb::Vec3 p : at) {
    points.push_back(&s.scene->CreateObject("CirclePoint", &ring));
    points.back()->transform().SetLocalPosition(p);
  }
  AIController& enemy = s.Fighter(AIType::Enemy, {0, 0, 8});
  enemy.transform().SetEulerAngles({0, 180, 0});
  s.Begin();
  s.Frames(64);
  ASSERT_EQ(enemy.character->currentTarget.get(), &s.controller->sceneObject());

  s.scene->Destroy(points[1]);
  s.Frames(64 * 3);  // any leg towards the lost point has run out
  for (int frame = 0; frame < 64 * 6; ++frame) {
    s.Frames(1);
    if (!enemy.navigationAgent->hasPath()) continue;
    cb::Vec3 goal = enemy.navigationAgent->destination();
    EXPECT_GT(cb::Distance(goal, cb::Vec3{0, 0, 4}), 1.0f) << "frame " << frame;
  }
  EXPECT_TRUE(enemy.character->active);
  EXPECT_EQ(enemy.aiType, AIType::Enemy);
}

}  // namespace
}  // namespace cagebreak
