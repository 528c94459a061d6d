// Pairs the step passes over because Bullet's compound algorithms would find nothing to do
// in them: a fighter hovering over the floor (inside the broadphase's contact margin, its
// capsule's own box clear of the floor's) and two fighters a hand apart. Being passed over
// must never cost a contact: the moment the boxes meet, Bullet takes the pair again.
#include "tests/engine/physics/physics_fixture.h"

namespace cb::test {
namespace {

class IdlePairTest : public PhysicsTest {
 protected:
  size_t PassedOver() { return WorldCount("pairs passed over"); }
  static float Height(SceneObject& o) { return o.transform().position().y; }
};

TEST_F(IdlePairTest, HoveringFighterMeetsTheFloorOnceItSinks) {
  Ground();
  SceneObject& fighter = Fighter("Fighter", {0, 0.005f, 0});
  Steps(20);
  EXPECT_GT(PassedOver(), 0u) << "the hovering pair is left to Bullet";
  EXPECT_EQ(TakeLog(), Lines{});

  fighter.GetComponent<RigidBody>()->SetVelocity({0, -1, 0});
  Steps(10);
  EXPECT_EQ(TakeLog(), (Lines{"Fighter:Collision:Ground"}));
  EXPECT_GT(Height(fighter), -0.05f) << "sank through the floor";

  // Lifted a hair (still inside the margin) and let down again: a second meeting, after the
  // pair went idle in between.
  fighter.GetComponent<RigidBody>()->SetVelocity({0, 0.5f, 0});
  Steps(2);
  fighter.GetComponent<RigidBody>()->SetVelocity({0, 0, 0});
  const size_t idleBefore = PassedOver();
  Steps(5);
  EXPECT_GT(PassedOver(), idleBefore);
  fighter.GetComponent<RigidBody>()->SetVelocity({0, -1, 0});
  Steps(20);
  EXPECT_EQ(TakeLog(), (Lines{"Fighter:Collision:Ground"}));
  EXPECT_GT(Height(fighter), -0.05f);
}

TEST_F(IdlePairTest, FightersAHandApartCollideWhenOneSteps) {
  // Capsules of radius 0.5 with centres 1.03 apart: a gap inside the contact margin.
  SceneObject& left = Fighter("Left", {0, 0, 0});
  SceneObject& right = Fighter("Right", {1.03f, 0, 0});
  Steps(20);
  EXPECT_GT(PassedOver(), 0u);
  EXPECT_EQ(TakeLog(), Lines{});

  left.GetComponent<RigidBody>()->SetVelocity({1, 0, 0});
  Steps(10);
  const Lines log = TakeLog();
  EXPECT_EQ(log, (Lines{"Left:Collision:Right", "Right:Collision:Left"}));
  const float apart = right.transform().position().x - left.transform().position().x;
  EXPECT_GT(apart, 0.95f) << "the capsules passed into each other";
}

}  // namespace
}  // namespace cb::test
