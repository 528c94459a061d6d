// Plain shooters of the shipped scene circle the player on the ring beside it: they leave their
// spawn markers, every leg heads for a ring point near the player that lies on the navigation
// mesh (points off the mesh are redrawn, never walked to), and a leg that cannot reach its
// point gives up after 2.7 s.
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation_system.h"
#include "game/ai/ai_controller.h"
#include "game/authoring_warning.h"
#include "game/combat/character.h"
#include "game/flow/game_managers.h"
#include "game/player/player_controller.h"
#include "tests/game/levels/shipped_scene.h"

namespace cagebreak {
namespace {

constexpr float kFrame = 1 / 60.0f;

struct ShooterWatch {
  cb::Vec3 spawn;
  std::vector<cb::Vec3> goals;      // each new destination asked for, in order
  std::vector<double> goalTimes;    // game time it was set
  bool sawPlayer = false;
};

struct Circling {
  testing::ShippedScene s;
  GameManagers* hub = nullptr;
  PlayerController* player = nullptr;
  std::vector<std::pair<cb::Ref<AIController>, ShooterWatch>> shooters;

  // Starts the first level and stands the player in the arena, in sight of its shooters,
  // with its bullets harmless so that nobody dies while they are watched.
  explicit Circling(cb::Vec3 playerAt) {
    hub = s.StartFirstLevel(1);
    hub->playerCurrentDamage = hub->playerCriticalDamage = 0;  // read at each hit
    player = hub->player->GetComponent<PlayerController>();
    player->transform().SetPosition(playerAt);
    hub->playerCurrentHealth = 1e6f;
    hub->HealPlayer();
    for (const auto& entry : hub->enemies)
      if (AIController* ai = entry ? entry->GetComponent<AIController>() : nullptr;
          ai && ai->aiType == AIType::Enemy)
        shooters.push_back({cb::Ref<AIController>(ai), ShooterWatch{ai->transform().position(), {}, {}}});
  }

  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      s.scene->RunFrame(kFrame);
      for (auto& [ai, watch] : shooters) {
        if (!ai) continue;
        if (ai->character->currentTarget) watch.sawPlayer = true;
        cb::NavAgent* agent = ai->navigationAgent.get();
        if (!agent || !agent->hasPath()) continue;
        const cb::Vec3 goal = agent->requestedDestination();
        if (watch.goals.empty() || cb::Distance(watch.goals.back(), goal) > 1e-3f) {
          watch.goals.push_back(goal);
          watch.goalTimes.push_back(s.scene->time().time());
        }
      }
    }
  }
};

TEST(ShippedCircling, PlainShootersLeaveTheirMarkersForRingPointsOnTheMesh) {
  // In the open arena, and against its left wall where half the ring lies off the mesh.
  for (cb::Vec3 at : {cb::Vec3{0, 0.51f, -22}, cb::Vec3{-5.5f, 0.51f, -22}}) {
    SCOPED_TRACE(at.x);
    Circling c(at);
    ASSERT_FALSE(c.shooters.empty()) << "the first section has plain shooters";
    c.Play(60 * 12);
    const float ring = c.hub->enemyCirclePointsRadius;
    const float range = c.hub->enemyCircleRandomRange;
    cb::NavigationSystem& nav = c.s.scene->Service<cb::NavigationSystem>();
    int moved = 0, living = 0;
    for (auto& [ai, watch] : c.shooters) {
      // A shooter too far off to see the player waits on its marker, as it should.
      if (!ai || !ai->character->active || !watch.sawPlayer) continue;
      ++living;
      if (cb::Distance(ai->transform().position(), watch.spawn) > 1.5f) ++moved;
      EXPECT_GE(watch.goals.size(), 3u) << "a shooter walks leg after leg";
      const cb::Vec3 playerAt = c.player->transform().position();
      for (cb::Vec3 goal : watch.goals) {
        EXPECT_TRUE(nav.SamplePosition(goal, 1, cb::kNavAllAreas)) << "a goal off the mesh";
        const float flat = cb::Distance(cb::Vec3{goal.x, 0, goal.z}, cb::Vec3{playerAt.x, 0, playerAt.z});
        EXPECT_LE(flat, ring + range * 1.5f) << "a goal beyond the player's ring";
      }
    }
    EXPECT_GT(living, 0);
    EXPECT_EQ(moved, living) << "every living shooter that saw the player left its marker";
    for (const std::string& line : c.s.scene->Service<AuthoringWarnings>().lines()) ADD_FAILURE() << line;
  }
}

TEST(ShippedCircling, ALegThatNeverArrivesEndsAfterItsTime) {
  Circling c({0, 0.51f, -22});
  c.hub->enemyCirclePointStopDistance = -1;  // no squared distance is below it: never arrives
  c.Play(60 * 15);
  int legs = 0;
  for (auto& [ai, watch] : c.shooters)
    for (size_t i = 1; ai && i + 1 < watch.goalTimes.size(); ++i) {
      // Within a pass the next leg follows at once; between passes comes a 0.15 s pause.
      const double leg = watch.goalTimes[i + 1] - watch.goalTimes[i];
      EXPECT_GE(leg, 2.7 - 2 * kFrame);
      EXPECT_LE(leg, 2.7 + 0.15 + 3 * kFrame);
      ++legs;
    }
  EXPECT_GE(legs, 4);
}

}  // namespace
}  // namespace cagebreak
