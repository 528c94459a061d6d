// The fighters' turn towards a target writes its rotation once; it must land on the very bits
// of the turn as defined, three world-rotation writes through the transform, whatever the
// parents' rotations, and keep the body upright.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/scene.h"
#include "engine/math/quaternion.h"
#include "game/player/yaw_turn.h"

namespace cagebreak {
namespace {

// The turn as defined: look at the target, put the old rotation back, blend towards the yaw.
void TurnByWorldWrites(cb::Transform& self, cb::Vec3 target, float lookAtSpeed, float deltaTime) {
  const cb::Quat r0 = self.rotation();
  self.LookAt(target);
  const cb::Quat r1 = self.rotation();
  self.SetRotation(r0);
  self.SetRotation(cb::Nlerp(self.rotation(), cb::Quat(0, r1.y, 0, r1.w), lookAtSpeed * deltaTime));
}

bool SameBits(cb::Quat a, cb::Quat b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Case {
  const char* what;
  int parents;        // rotated, scaled and moved parents above the fighter
  cb::Vec3 target;    // world point
  float lookAtSpeed;  // x frame time: the blend's share
  bool atOwnPosition = false;  // the target is the fighter's own position instead
};

TEST(TurnTowardsYaw, LandsOnTheBitsOfTheThreeWritesItStandsFor) {
  const Case cases[] = {
      {"no parent, target ahead and to the right", 0, {7.5f, 0.3f, 11.25f}, 5.0f},
      {"one turned parent, target behind", 1, {-3.0f, 2.0f, -40.0f}, 5.0f},
      {"four parents, a target high above", 4, {0.7f, 30.0f, 0.2f}, 12.0f},
      {"four parents, the whole turn in one frame", 4, {-9.0f, 0.0f, 1.0f}, 600.0f},
      {"two parents, target at the fighter's own position", 2, {}, 5.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cb::Scene scene;
    cb::SceneObject* parent = nullptr;
    for (int i = 0; i < c.parents; ++i) {
      cb::SceneObject& p = scene.CreateObject("Parent", parent);
      p.transform().SetLocalPosition({1.5f * i, 0.25f, -2.0f + i});
      p.transform().SetLocalRotation(cb::Quat::Euler(3.0f * i, 37.0f + 11.0f * i, -2.0f * i));
      p.transform().SetLocalScale({1.0f + 0.1f * i, 1, 1});
      parent = &p;
    }
    cb::SceneObject& byWrites = scene.CreateObject("ByWrites", parent);
    cb::SceneObject& once = scene.CreateObject("Once", parent);
    for (cb::SceneObject* fighter : {&byWrites, &once}) {
      fighter->transform().SetLocalPosition({0.5f, 0, 3.0f});
      fighter->transform().SetLocalRotation(cb::Quat::Euler(0, -71.0f, 0));
    }
    const cb::Vec3 target = c.atOwnPosition ? once.transform().position() : c.target;
    // Several frames, so each turn starts from the last one's rounding.
    for (int frame = 0; frame < 6; ++frame) {
      TurnByWorldWrites(byWrites.transform(), target, c.lookAtSpeed, 1.0f / 60.0f);
      const uint32_t version = once.transform().version();
      TurnTowardsYaw(once.transform(), target, c.lookAtSpeed, 1.0f / 60.0f);
      ASSERT_TRUE(SameBits(byWrites.transform().localRotation(), once.transform().localRotation()))
          << "frame " << frame;
      // Physics and navigation learn of the turn from the transform's write count.
      EXPECT_NE(once.transform().version(), version);
    }
  }
}

TEST(TurnTowardsYaw, KeepsTheBodyUprightAndBlendsByTheFrameShare) {
  cb::Scene scene;
  cb::Transform& self = scene.CreateObject("Fighter").transform();
  // A target straight to the right and far above: the yaw alone is taken.
  TurnTowardsYaw(self, {10, 50, 0}, 60.0f, 1.0f / 60.0f);
  const cb::Quat turned = self.rotation();
  EXPECT_NEAR(turned.x, 0, 1e-6f);
  EXPECT_NEAR(turned.z, 0, 1e-6f);
  EXPECT_NEAR(cb::Angle(turned, cb::Quat::Euler(0, 90, 0)), 0, 1e-3f);

  // Half the share of a frame turns about half way.
  self.SetRotation(cb::Quat::Identity());
  TurnTowardsYaw(self, {10, 0, 0}, 30.0f, 1.0f / 60.0f);
  EXPECT_NEAR(cb::Angle(self.rotation(), cb::Quat::Identity()), 45.0f, 0.5f);
}

}  // namespace
}  // namespace cagebreak
