// Trigger pairs of a capsule or a sphere and a box are answered by our own overlap test in
// place of Bullet's convex one. The answer must be Bullet's, step for step: a shape moving
// into a rotated volume, resting in it and leaving it (through a face, past a rounded edge,
// along a corner) touches on exactly the steps Bullet's own narrow phase says it does, and a
// scene's Enter and Exit come on the steps the geometry gives.
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/internal/world.h"
#include "tests/engine/physics/physics_fixture.h"

namespace cb::test {
namespace {

// A bare Bullet collision world holding one static trigger box and one moving shape, with
// Bullet's own algorithms or with ours for the trigger pair.
class BareWorld {
 public:
  BareWorld(bool ours, btCollisionShape& moverShape, btBoxShape& boxShape, const btTransform& boxPose) {
    ours_ = ours;
    if (ours) tests_.Install(dispatcher_, config_);
    box_.setCollisionShape(&boxShape);
    box_.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    box_.setWorldTransform(boxPose);
    mover_.setCollisionShape(&moverShape);
    mover_.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    mover_.forceActivationState(DISABLE_DEACTIVATION);
    world_.addCollisionObject(&box_);
    world_.addCollisionObject(&mover_);
  }
  ~BareWorld() {
    world_.removeCollisionObject(&mover_);
    world_.removeCollisionObject(&box_);
  }

  // Moves the shape and runs the narrow phase: touching is a manifold point at no positive
  // distance, as the world's contact collection reads it. Bullet's own manifold starts empty
  // at every pose (see VolumeTest.ExitsOnceTheShapesPart for what its kept points do).
  bool TouchingAt(const btTransform& pose) {
    mover_.setWorldTransform(pose);
    // Bullet's answer for this pose alone: its manifold would keep points of earlier poses.
    if (!ours_)
      for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) dispatcher_.getManifoldByIndexInternal(i)->clearManifold();
    world_.performDiscreteCollisionDetection();
    for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
      for (int j = 0; j < m->getNumContacts(); ++j)
        if (m->getContactPoint(j).getDistance() <= 0) return true;
    }
    return false;
  }
  size_t OurTests() const { return tests_.tests; }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_{&dispatcher_, &broadphase_, &config_};
  TriggerOverlapTests tests_;
  bool ours_ = false;
  btCollisionObject box_, mover_;
};

struct Path {
  std::string name;
  std::string shape;  // "capsule", "tilted capsule", "sphere"
  btVector3 boxHalf;
  btVector3 from, to;  // in the volume's frame; the shape keeps its own turn in the world
  int steps = 0;       // moving steps; the shape rests halfway for as many again
};

// The volume: yawed by 30 degrees and tipped by 10, centred at (0, 1.5, 0).
btTransform VolumePose() {
  btQuaternion yaw(btVector3(0, 1, 0), btRadians(30));
  btQuaternion tip(btVector3(1, 0, 0), btRadians(10));
  return btTransform(yaw * tip, btVector3(0, 1.5f, 0));
}

void PrintTo(const Path& path, std::ostream* out) { *out << path.name; }

class TriggerOverlapPathTest : public ::testing::TestWithParam<Path> {};

TEST_P(TriggerOverlapPathTest, TouchesOnTheStepsBulletDoes) {
  const Path& path = GetParam();
  // The fighter's capsule (radius 0.6, 2.15 end to end) and the bullets' sphere.
  btCapsuleShape capsule(0.6f, 2.15f - 2 * 0.6f);
  btSphereShape sphere(0.25f);
  btCollisionShape& shape = path.shape == "sphere" ? static_cast<btCollisionShape&>(sphere) : capsule;
  const btQuaternion turn = path.shape == "tilted capsule" ? btQuaternion(btVector3(0, 0, 1), btRadians(70))
                                                           : btQuaternion::getIdentity();
  btBoxShape box(path.boxHalf);
  BareWorld bullet(false, shape, box, VolumePose());
  BareWorld ours(true, shape, box, VolumePose());

  std::string bullets, ourAnswers;
  for (int i = 0; i < 2 * path.steps; ++i) {
    const int moved = i < path.steps / 2 ? i : i < path.steps / 2 + path.steps ? path.steps / 2 : i - path.steps;
    const btScalar along = static_cast<btScalar>(moved) / static_cast<btScalar>(path.steps - 1);
    const btTransform pose(turn, VolumePose() * path.from.lerp(path.to, along));
    bullets += bullet.TouchingAt(pose) ? 'x' : '.';
    ourAnswers += ours.TouchingAt(pose) ? 'x' : '.';
  }
  EXPECT_EQ(ourAnswers, bullets) << "x: touching, one mark a step";
  EXPECT_GT(ours.OurTests(), 0u) << "the pair was left to Bullet";
  EXPECT_EQ(bullets.front(), '.') << "the path starts in the volume";
  EXPECT_EQ(bullets.back(), '.') << "the path ends in the volume";
  EXPECT_NE(bullets.find('x'), std::string::npos) << "the path never meets the volume";
}

// Paths start and end outside the volume, crossing it or skirting its faces, edges and
// corners (where the margin rounds Bullet's box); the volume spans 8 x 1.5 x 1.75 half
// extents like a level's door volume, or 1.6 x 1.2 x 1.6 like the cage's.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerOverlapPathTest,
    ::testing::Values(
        Path{"capsule_through_the_door", "capsule", {8, 1.5f, 1.75f}, {1, -0.9f, 4}, {1, -0.9f, -4}, 160},
        Path{"capsule_along_the_door", "capsule", {8, 1.5f, 1.75f}, {-12, -0.9f, 2.2f}, {12, -0.9f, 2.0f}, 300},
        Path{"capsule_past_the_cage_corner", "capsule", {1.6f, 1.2f, 1.6f}, {3, 0, 0.5f}, {0.5f, 0, 3}, 220},
        Path{"tilted_capsule_through_the_cage", "tilted capsule", {1.6f, 1.2f, 1.6f}, {2.5f, 2.5f, 2.5f},
             {-2.5f, -0.5f, -2.5f}, 200},
        Path{"capsule_down_through_the_cage", "capsule", {1.6f, 1.2f, 1.6f}, {0.3f, 4, -0.2f}, {0.3f, -4, -0.2f}, 240},
        Path{"sphere_through_the_cage", "sphere", {1.6f, 1.2f, 1.6f}, {-3, 0.5f, -2.5f}, {3, 0.3f, 2.8f}, 160},
        Path{"sphere_past_the_cage_edge", "sphere", {1.6f, 1.2f, 1.6f}, {1.95f, 1.45f, -3}, {1.7f, 1.3f, 3}, 240}),
    [](const ::testing::TestParamInfo<Path>& info) { return info.param.name; });

// Solid pairs of the same shapes stay Bullet's.
TEST(TriggerOverlapTest, SolidPairsAreLeftToBullet) {
  btCapsuleShape capsule(0.6f, 0.95f);
  btBoxShape box(btVector3(1, 1, 1));
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  TriggerOverlapTests tests;
  tests.Install(dispatcher, config);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  btCollisionObject wall, mover;
  wall.setCollisionShape(&box);
  wall.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  mover.setCollisionShape(&capsule);
  mover.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
  mover.forceActivationState(DISABLE_DEACTIVATION);
  mover.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)));
  world.addCollisionObject(&wall);
  world.addCollisionObject(&mover);
  world.performDiscreteCollisionDetection();
  EXPECT_EQ(tests.tests, 0u);
  EXPECT_EQ(dispatcher.getNumManifolds(), 1);
  world.removeCollisionObject(&mover);
  world.removeCollisionObject(&wall);
}

// Through a scene: a fighter walks into a volume turned 30 degrees about the vertical, and out.
class TriggerVolumeTest : public PhysicsTest {
 protected:
  static constexpr float kSpeed = 1.0f;  // 0.02 units a step

  // A 4 x 3 x 1 volume centred at (0, 1.5, 0): the fighter's capsule (radius 0.5) stays
  // within its height, so it touches a broad face once its centre is within 0.5 of the
  // face's plane (the margin rounds only the edges).
  TriggerVolumeTest() {
    SceneObject& volume = Object("Volume", {0, 1.5f, 0});
    volume.transform().SetRotation(Quat::AngleAxis(30, {0, 1, 0}));
    Box(volume, {4, 3, 1}, true);
    Listen(volume);
  }

  // Steps until the given step (counted from 0), noting the steps of the volume's Enter and
  // Exit. A step finds its contacts before it moves the bodies.
  void RunTo(int until) {
    for (; step_ < until; ++step_) {
      Steps(1);
      for (const std::string& line : TakeLog()) {
        if (line == "Volume:Enter:Fighter") enters.push_back(step_);
        if (line == "Volume:Exit:Fighter") exits.push_back(step_);
      }
    }
  }
  size_t OurTests() { return WorldCount("trigger overlap tests"); }

  std::vector<int> enters, exits;

 private:
  int step_ = 0;
};

TEST_F(TriggerVolumeTest, FighterEntersStaysAndExits) {
  // Along -z at x = 0: the faces' planes lie 0.5 from the centre along (sin 30, 0, cos 30), so
  // the capsule touches while |z| cos 30 <= 1, |z| <= 1.1547.
  SceneObject& fighter = Fighter("Fighter", {0, 0.2f, 2.0f});
  RigidBody& body = *fighter.GetComponent<RigidBody>();
  body.SetVelocity({0, 0, -kSpeed});
  RunTo(60);  // centre at z 0.8: inside
  body.SetVelocity({0, 0, 0});
  RunTo(160);  // standing
  body.SetVelocity({0, 0, -kSpeed});
  RunTo(300);
  // Step s tests the centre at z 2 - 0.02 s going in: in at s = 43 (z 1.14); and at
  // z 0.8 - 0.02 (s - 160) going out after the stand: out at s = 258 (z -1.16). Bullet's own
  // narrow phase gives the same two steps.
  EXPECT_EQ(enters, std::vector<int>{43});
  EXPECT_EQ(exits, std::vector<int>{258});
  EXPECT_GT(OurTests(), 0u);
}

TEST_F(TriggerVolumeTest, ExitsOnceTheShapesPart) {
  // Straight through along the volume's short axis (sin 30, 0, cos 30), from 2.01 before its
  // centre: the capsule touches while it is within 1 of the centre along that axis. Bullet's
  // kept manifold held on to a point taken deep inside, whose normal (back out through the
  // face the fighter came in by) a walk along it never turns away from and only deepens, so
  // the volume heard Stay until the capsule's box left the volume's box, 1.23 further on
  // (at s = 213).
  const Vec3 axis{0.5f, 0, 0.8660254f};
  SceneObject& fighter = Fighter("Fighter", Vec3{0, 0.2f, 0} + axis * -2.01f);
  fighter.GetComponent<RigidBody>()->SetVelocity(axis * kSpeed);
  RunTo(300);
  // Step s tests the centre at 0.02 s - 2.01 along the axis: in at s = 51 (-0.99), out at
  // s = 151 (1.01).
  EXPECT_EQ(enters, std::vector<int>{51});
  EXPECT_EQ(exits, std::vector<int>{151});
}

}  // namespace
}  // namespace cb::test
