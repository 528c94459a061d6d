// Force modes against velocities worked out by hand for one 0.02 s step.
#include <numbers>

#include "tests/engine/physics/physics_fixture.h"

namespace cb::test {
namespace {

struct ForceCase {
  const char* name;
  ForceMode mode;
  bool torque;
  bool relative;
  Vec3 expected;  // velocity (or angular velocity) after one step
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// A ball of mass 2 and radius 0.5 floating free: inertia 2/5 m r^2 = 0.2 about every axis.
// It is turned a quarter about +y, so its own +z is the world's +x.
TEST_P(ForceModes, GiveHandComputedVelocities) {
  const ForceCase& c = GetParam();
  SceneObject& ball = Object("Ball", {0, 5, 0});
  ball.transform().SetRotation(Quat::AngleAxis(90, Vec3::Up()));
  RigidBody& rb = Body(ball, BodyKind::Dynamic);
  rb.mass = 2;
  rb.angularDrag = 0;
  Sphere(ball, 0.5f);
  Vec3 v = c.relative ? Vec3{0, 0, 10} : Vec3{10, 0, 0};
  if (c.torque) c.relative ? rb.AddRelativeTorque(v, c.mode) : rb.AddTorque(v, c.mode);
  else c.relative ? rb.AddRelativeForce(v, c.mode) : rb.AddForce(v, c.mode);
  Steps(1);
  Vec3 got = c.torque ? rb.angularVelocity() : rb.velocity();
  EXPECT_NEAR(got.x, c.expected.x, 1e-4);
  EXPECT_NEAR(got.y, c.expected.y, 1e-4);
  EXPECT_NEAR(got.z, c.expected.z, 1e-4);
  Steps(1);  // applied once: the next step adds nothing
  Vec3 again = c.torque ? rb.angularVelocity() : rb.velocity();
  EXPECT_NEAR(again.x, c.expected.x, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    OneStep, ForceModes,
    ::testing::Values(
        ForceCase{"Force", ForceMode::Force, false, false, {0.1f, 0, 0}},  // 10 / 2 * 0.02
        ForceCase{"Acceleration", ForceMode::Acceleration, false, false, {0.2f, 0, 0}},
        ForceCase{"Impulse", ForceMode::Impulse, false, false, {5, 0, 0}},
        ForceCase{"VelocityChange", ForceMode::VelocityChange, false, false, {10, 0, 0}},
        ForceCase{"RelativeForce", ForceMode::Force, false, true, {0.1f, 0, 0}},
        ForceCase{"Torque", ForceMode::Force, true, false, {1, 0, 0}},  // 10 / 0.2 * 0.02
        ForceCase{"TorqueAcceleration", ForceMode::Acceleration, true, false, {0.2f, 0, 0}},
        ForceCase{"TorqueImpulse", ForceMode::Impulse, true, false, {50, 0, 0}},
        ForceCase{"TorqueVelocityChange", ForceMode::VelocityChange, true, false, {10, 0, 0}},
        ForceCase{"RelativeTorque", ForceMode::Force, true, true, {1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, KinematicBodiesIgnoreForcesAndFrozenAxesStayPut) {
  SceneObject& dead = Object("Dead", {0, 0, 0});
  RigidBody& body = Body(dead, BodyKind::Kinematic);
  Sphere(dead, 0.5f);
  body.AddForce({100, 0, 0}, ForceMode::VelocityChange);
  SceneObject& runner = Object("Runner", {5, 0, 0});
  RigidBody& free = Body(runner, BodyKind::Dynamic, true);
  free.freezePositionY = true;
  Sphere(runner, 0.5f);
  free.AddForce({0, 50, 3}, ForceMode::VelocityChange);
  Steps(5);
  EXPECT_EQ(dead.transform().position(), (Vec3{0, 0, 0}));
  EXPECT_NEAR(runner.transform().position().y, 0, 1e-6);  // neither the push nor gravity
  EXPECT_NEAR(runner.transform().position().z, 3 * 5 * kStep, 1e-4);
}

TEST_F(PhysicsTest, GravityFollowsTheSettingsAndUseGravity) {
  Settings().gravity = {0, -20, 0};
  SceneObject& a = Object("Falls", {0, 10, 0});
  RigidBody& falls = Body(a, BodyKind::Dynamic, true);
  falls.angularDrag = 0;
  Sphere(a, 0.5f);
  SceneObject& b = Object("Floats", {5, 10, 0});
  Body(b, BodyKind::Dynamic, false);
  Sphere(b, 0.5f);
  Steps(10);
  EXPECT_NEAR(falls.velocity().y, -20 * 10 * kStep, 1e-3);
  EXPECT_NEAR(b.transform().position().y, 10, 1e-6);
}

}  // namespace
}  // namespace cb::test

namespace cb::test {
namespace {

TEST_F(PhysicsTest, BodyTurnsAboutTheCentreOfItsColliders) {
  // The only solid collider sits one unit to the object's right: the centre of mass is there.
  SceneObject& o = Object("Lopsided", {0, 0, 0});
  RigidBody& rb = Body(o, BodyKind::Dynamic);
  rb.angularDrag = 0;
  Sphere(o, 0.5f).center = {1, 0, 0};
  rb.AddTorque({0, 1.5707963f, 0}, ForceMode::VelocityChange);  // a quarter turn a second
  Steps(50);
  // The origin swung around (1, 0, 0): +z turns towards +x, so -x turns towards +z.
  Vec3 p = o.transform().position();
  EXPECT_NEAR(p.x, 1, 1e-3);
  EXPECT_NEAR(p.z, 1, 1e-3);
  EXPECT_NEAR(o.transform().eulerAngles().y, 90, 0.1f);
}

}  // namespace
}  // namespace cb::test
