// A shoulder gun mounted on the shipped player: whom it aims at, how it turns, and what it
// fires. The gun's own vision is held still (its scans stopped) so that each case decides
// exactly what the gun sees.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene.h"
#include "game/combat/character.h"
#include "game/combat/field_of_view.h"
#include "game/combat/shoulder_gun.h"
#include "game/combat/shoulder_gun_spawn_point.h"
#include "game/flow/game_managers.h"
#include "game/player/player_controller.h"
#include "tests/game/levels/shipped_scene.h"

namespace cagebreak {
namespace {

// Starts the first level, mounts a shoulder gun on its player and checks whom the gun picks, how
// it turns and what it shoots. MountedGun builds that scene and stops the gun's vision routines,
// so the gun works from the list handed to Sees. A case places dummies, lists the visible ones,
// runs some frames, then reads the gun or counts objects by name. Dummies are placed relative to
// the gun, so it must be checked for null first.
constexpr float kFrame = 1 / 60.0f;

struct MountedGun {
  testing::ShippedScene s;
  GameManagers* hub = nullptr;
  ShoulderGun* gun = nullptr;

  // Leaves gun null if the level does not start, which the cases catch with ASSERT_NE. One frame
  // runs before the stop, so routines begun in that frame are stopped too.
  MountedGun() {
    hub = s.StartFirstLevel(5);
    if (!hub) return;
    hub->SpawnPlayerShoulderGun();
    gun = hub->player->shoulderGunSpawnPoints.at(0)->childShoulderGun.get();
    Frames(1);
    if (gun) gun->fieldOfView->StopAllRoutines();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      hub->PlayerCharacter()->health = hub->playerCurrentHealth;  // nothing here is about dying
      s.scene->RunFrame(kFrame);
    }
  }
  cb::SceneObject& Dummy(const char* name, cb::Vec3 offset) {
    cb::SceneObject& o = s.scene->CreateObject(name);
    o.transform().SetPosition(gun->transform().position() + offset);
    return o;
  }
  void Sees(std::vector<cb::Ref<cb::SceneObject>> seen) { gun->fieldOfView->visibleTargets = std::move(seen); }
  int Count(const char* name) const {
    int n = 0;
    for (const cb::SceneObject* o : s.scene->objects()) n += o->name() == name;
    return n;
  }
};

TEST(ShoulderGun, AimsAtTheClosestEnemyAndNeverAtThePlayerOrAnAlly) {
  MountedGun m;
  ASSERT_NE(m.gun, nullptr);
  cb::SceneObject& enemy = m.Dummy("Enemy", {0, 0, -6});
  // The friends stand 1 or about 1.4 units away and the enemy 6, so distance alone would pick a
  // friend.
  m.Sees({&m.Dummy("Ally", {0, 0, -1}), &m.Dummy("AllyDeactivated", {1, 0, -1}),
          &m.Dummy("Player", {-1, 0, -1}), &enemy});
  m.Frames(1);
  EXPECT_EQ(m.gun->currentTarget.get(), &enemy);
  EXPECT_EQ(m.gun->fieldOfView->viewAngle, m.hub->playerSpotAngle);

  // The list is replaced whole: the first enemy still stands in the scene, but once out of sight
  // it must not stay the target.
  m.Sees({&m.Dummy("Ally", {0, 0, -1}), &m.Dummy("Player", {0, 0, 1})});
  m.Frames(1);
  EXPECT_FALSE(m.gun->currentTarget) << "only friends in sight: no target";
}

TEST(ShoulderGun, TurnsAboutTheVerticalAxisOnlyTowardsItsTarget) {
  MountedGun m;
  ASSERT_NE(m.gun, nullptr);
  // High above and off to the right: the gun yaws towards it and keeps level.
  cb::SceneObject& enemy = m.Dummy("Enemy", {6, 8, 0});
  m.Sees({&enemy});
  m.Frames(120);
  const cb::Quat r = m.gun->transform().rotation();
  EXPECT_NEAR(r.x, 0, 1e-4);
  EXPECT_NEAR(r.z, 0, 1e-4);
  const cb::Vec3 forward = m.gun->transform().forward();
  EXPECT_NEAR(forward.y, 0, 1e-4);
  // The offset (6, 8, 0) flattened to the horizontal points along +x, so a level gun ends near (1,
  // 0, 0); aiming straight at the enemy would give x = 0.6.
  EXPECT_GT(forward.x, 0.99f) << "facing the target's side";
}

TEST(ShoulderGun, FiresRocketsOnlyWhenItsProbabilityAllowsThem) {
  for (int probability : {0, 1}) {
    SCOPED_TRACE(probability);
    MountedGun m;
    ASSERT_NE(m.gun, nullptr);
    m.hub->rocketShootingProbability = 0;  // the player's own loop never fires rockets here
    m.hub->shoulderGunRocketShootProbability = probability;
    m.hub->playerCurrentDamage = m.hub->minimumRocketShootingDamage;
    m.hub->playerRocketRange = 5;  // rockets outlive the run
    cb::SceneObject& enemy = m.Dummy("Enemy", {0, 0, -8});
    int rockets = 0, others = 0;
    for (int i = 0; i < 300; ++i) {
      m.Sees({&enemy});
      m.Frames(1);
      // The highest count over the 300 frames is kept, since a shot may be gone again before the
      // last one.
      rockets = std::max(rockets, m.Count("Rocket"));
      others = std::max(others, m.Count("FireBullet"));
    }
    EXPECT_EQ(rockets > 0, probability == 1);
    EXPECT_EQ(others > 0, probability == 0) << "otherwise fire bullets at this damage";
  }
}

TEST(ShoulderGun, StandsStillWhileNoLevelIsInPlay) {
  MountedGun m;
  ASSERT_NE(m.gun, nullptr);
  m.hub->gameInProgress = false;
  const cb::Quat before = m.gun->transform().rotation();
  // Set by hand: it is still true after the frames only if nothing took it up.
  m.gun->restartTrigger = true;
  m.Sees({&m.Dummy("Enemy", {6, 0, 0})});
  m.Frames(30);
  EXPECT_TRUE(m.gun->restartTrigger) << "no new loop";
  const cb::Quat after = m.gun->transform().rotation();
  EXPECT_EQ(after.y, before.y);
  EXPECT_EQ(after.w, before.w);
}

}  // namespace
}  // namespace cagebreak
