// The vision cone: radius around the eye, a strict half-angle, the line-of-sight ray, the
// owner's own collider, and the scan interval.
#include <gtest/gtest.h>

#include "combat_fixture.h"

namespace cagebreak {
namespace {

using testing::CombatScene;
using testing::kEnemyLayer;

struct Vision : ::testing::Test {
  CombatScene s;
  FieldOfView* view = nullptr;

  void SetUp() override {
    cb::SceneObject& owner = s.scene->CreateObject("Owner");
    owner.SetLayer(kEnemyLayer);  // on the target layer itself: its own collider must not count
    owner.AddComponent<cb::SphereCollider>().radius = 0.5f;
    view = &owner.AddComponent<FieldOfView>();
    view->viewRadius = 10;
    view->viewAngle = 90;
    view->targetMask = cb::LayerMask::Of(kEnemyLayer);
    view->obstacleMask = cb::LayerMask::Of(9);
  }
  cb::SceneObject& Target(const char* name, cb::Vec3 at, float radius = 0.05f) {
    cb::SceneObject& t = s.scene->CreateObject(name);
    t.SetLayer(kEnemyLayer);
    t.transform().SetPosition(at);
    t.AddComponent<cb::SphereCollider>().radius = radius;
    return t;
  }
  std::vector<std::string> Seen() {
    s.scene->Service<cb::PhysicsWorld>().SyncTransforms();  // shapes placed since the last step
    view->FindVisibleTargets();
    std::vector<std::string> names;
    for (auto& t : view->visibleTargets) names.push_back(t ? t->name() : "(gone)");
    return names;
  }
  using Names = std::vector<std::string>;
};

TEST_F(Vision, ConeIsStrictAndTheOwnerNeverSeesItself) {
  Target("ahead", {0, 0, 5});
  Target("side", {5, 0, 0});     // 90 degrees off
  Target("edge", {5, 0, 5});     // exactly half of 90
  Target("inside", {1, 0, 5});
  Target("beyond", {0, 0, 20});  // outside the radius
  EXPECT_EQ(Seen(), (Names{"ahead", "inside"}));
}

TEST_F(Vision, AllAroundStillMissesWhatIsExactlyBehind) {
  view->viewAngle = 360;
  Target("behind", {0, 0, -5});
  Target("side", {5, 0, 0});
  Target("nearlyBehind", {0.5f, 0, -5});
  EXPECT_EQ(Seen(), (Names{"side", "nearlyBehind"}));
}

TEST_F(Vision, WallsOnTheObstacleLayerHide) {
  Target("hidden", {0, 0, 5});
  s.Wall({0, 1, 3}, {4, 4, 0.2f});
  Target("clear", {4.5f, 0, 6});  // its ray passes the end of the wall
  EXPECT_EQ(Seen(), (Names{"clear"}));
}

TEST_F(Vision, AnObstacleJustBehindTheTargetHidesItToo) {
  // The ray runs to the target's own position, a little past its raised aim point.
  Target("backed", {0, 0, 5});
  s.Wall({0, 1.7f, 5.15f}, {2, 1, 0.1f});  // across the eye-level ray, 0.15 past the aim point
  EXPECT_EQ(Seen(), Names{});
}

TEST_F(Vision, ColliderInsideTheSphereCountsWhereverItsObjectStands) {
  cb::SceneObject& far = Target("far", {0, 0, 13}, 1);
  far.GetComponent<cb::SphereCollider>()->center = {0, 0, -5};  // the shape reaches z = 7..9
  EXPECT_EQ(Seen(), (Names{"far"}));
}

TEST_F(Vision, AnObjectWithSeveralCollidersIsListedOncePerCollider) {
  cb::SceneObject& twice = Target("twice", {0, 0, 5});
  twice.AddComponent<cb::BoxCollider>().size = {0.2f, 0.2f, 0.2f};
  EXPECT_EQ(Seen(), (Names{"twice", "twice"}));
}

TEST_F(Vision, ScansEveryThirtyFiveHundredthsReusingOneList) {
  cb::SceneObject& t = Target("ahead", {0, 0, 5});
  s.Frames(22);  // 0.34 s: no scan yet
  EXPECT_TRUE(view->visibleTargets.empty());
  s.Frames(3);
  ASSERT_EQ(view->visibleTargets.size(), 1u);
  const auto* storage = view->visibleTargets.data();
  // Between scans the list keeps what it saw, a destroyed target testing as absent.
  s.scene->Destroy(&t);
  EXPECT_FALSE(view->visibleTargets[0]);
  Target("next", {0, 0, 6});
  s.Frames(23);
  ASSERT_EQ(view->visibleTargets.size(), 1u);
  EXPECT_EQ(view->visibleTargets[0]->name(), "next");
  EXPECT_EQ(view->visibleTargets.data(), storage) << "one list, cleared and refilled";
}

TEST_F(Vision, DirFromAngleIsACompassDirection) {
  view->transform().SetEulerAngles({0, 90, 0});
  const cb::Vec3 global = view->DirFromAngle(90, true);
  EXPECT_NEAR(global.x, 1, 1e-6f);
  EXPECT_NEAR(global.z, 0, 1e-6f);
  const cb::Vec3 local = view->DirFromAngle(90, false);  // 90 + the owner's yaw of 90
  EXPECT_NEAR(local.x, 0, 1e-6f);
  EXPECT_NEAR(local.z, -1, 1e-6f);
}

}  // namespace
}  // namespace cagebreak
