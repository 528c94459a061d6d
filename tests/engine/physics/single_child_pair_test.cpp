// Pairs where a compound holds one child run on that child pair directly, in place of Bullet's
// compound algorithms. Nothing may differ from Bullet's: a crowd of capsule fighters pressing
// on one another on a floor, through a trigger volume, beside a compound of two children,
// moves bit for bit as it does with Bullet's algorithms, with the same manifolds in the same
// order at every step; and the engine's world takes the direct path for its bodies.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/physics/internal/world.h"
#include "tests/engine/physics/physics_fixture.h"

namespace cb::test {
namespace {

// A bare Bullet dynamics world with a floor, a trigger volume and a crowd, with Bullet's own
// compound algorithms or with ours.
class Crowd {
 public:
  static constexpr int kFighters = 16;

  explicit Crowd(bool ours) {
    if (ours) pairs_.Install(dispatcher_, config_);
    world_.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    world_.getDispatchInfo().m_deterministicOverlappingPairs = true;
    world_.setGravity(btVector3(0, -9.81f, 0));
    AddStatic(floorShape_, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)), false);
    AddStatic(volumeShape_, btTransform(btQuaternion(btVector3(0, 1, 0), btRadians(30)), btVector3(0, 1, 0)), true);
    for (int i = 0; i < kFighters; ++i) {
      // A fighter: the capsule a hand above its feet, in a compound of its own; a ring of
      // them, a few standing in one another, facing the middle.
      auto compound = std::make_unique<btCompoundShape>(true, 1);
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.02f, 0)), &capsule_);
      const btScalar angle = btScalar(i) * SIMD_2_PI / kFighters;
      const btScalar radius = i % 4 == 0 ? 1.2f : 3.5f;
      // Feet on the floor: the capsule's lowest point (0.02 + 1.075 below its centre) at 0.
      AddBody(std::move(compound), btVector3(std::cos(angle) * radius, 1.055f, std::sin(angle) * radius), 60, true);
    }
    // A coin rolling loose, and a crate of two boxes, whose pairs stay Bullet's.
    auto coin = std::make_unique<btCompoundShape>(true, 1);
    coin->addChildShape(btTransform::getIdentity(), &coinShape_);
    AddBody(std::move(coin), btVector3(0.5f, 2, 0.3f), 0.2f, false);
    auto crate = std::make_unique<btCompoundShape>(true, 2);
    crate->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(-0.3f, 0, 0)), &crateHalf_);
    crate->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.3f, 0, 0)), &crateHalf_);
    AddBody(std::move(crate), btVector3(2, 0.6f, -0.5f), 5, false);
  }
  ~Crowd() {
    for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i)
      world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
  }

  // Every fighter walks to the middle and on through it, as a crowd closes in on the player.
  void Step(int step) {
    for (size_t i = 0; i < fighters_.size(); ++i) {
      btRigidBody& f = *fighters_[i];
      const btVector3 at = f.getWorldTransform().getOrigin();
      btVector3 to = step < 150 ? btVector3(0, at.y(), 0) - at : btVector3(at.x(), 0, at.z());
      if (to.length2() > 1e-6f) to = to.normalized() * 3.5f;
      f.setLinearVelocity(btVector3(to.x(), f.getLinearVelocity().y(), to.z()));
      f.activate(true);
    }
    world_.stepSimulation(1.0f / 60, 0, 1.0f / 60);
  }

  // Every body's pose and velocities, and every manifold's points, to the last bit.
  std::string State() const {
    std::ostringstream out;
    for (const auto& b : bodies_) {
      out << Bits(b->getWorldTransform().getOrigin()) << Bits(b->getWorldTransform().getRotation())
          << Bits(b->getLinearVelocity()) << Bits(b->getAngularVelocity()) << '|';
    }
    btCollisionDispatcher& d = const_cast<btCollisionDispatcher&>(dispatcher_);
    for (int i = 0; i < d.getNumManifolds(); ++i) {
      const btPersistentManifold& m = *d.getManifoldByIndexInternal(i);
      out << '\n' << Index(m.getBody0()) << '-' << Index(m.getBody1()) << ':';
      for (int j = 0; j < m.getNumContacts(); ++j) {
        const btManifoldPoint& p = m.getContactPoint(j);
        out << Bits(p.m_positionWorldOnB) << Bits(p.m_normalWorldOnB) << Bits(p.m_localPointA)
            << Bits(p.m_appliedImpulse) << Bits(p.getDistance()) << p.m_index0 << p.m_index1 << p.getLifeTime()
            << ';';
      }
    }
    return out.str();
  }
  int Touching() const {
    btCollisionDispatcher& d = const_cast<btCollisionDispatcher&>(dispatcher_);
    int n = 0;
    for (int i = 0; i < d.getNumManifolds(); ++i) n += d.getManifoldByIndexInternal(i)->getNumContacts();
    return n;
  }
  size_t OurRuns() const { return pairs_.runs; }

 private:
  void AddStatic(btCollisionShape& shape, const btTransform& pose, bool trigger) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&shape);
    o->setWorldTransform(pose);
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    world_.addCollisionObject(o.get());
    statics_.push_back(std::move(o));
  }
  void AddBody(std::unique_ptr<btCompoundShape> shape, const btVector3& at, btScalar mass, bool upright) {
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    auto b = std::make_unique<btRigidBody>(info);
    b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    if (upright) {
      b->setAngularFactor(btVector3(0, 0, 0));
      fighters_.push_back(b.get());
    }
    world_.addRigidBody(b.get());
    if (upright) b->setGravity(btVector3(0, 0, 0));  // a fighter does not fall; its feet hold it
    shapes_.push_back(std::move(shape));
    bodies_.push_back(std::move(b));
  }
  int Index(const btCollisionObject* o) const {
    for (size_t i = 0; i < bodies_.size(); ++i)
      if (bodies_[i].get() == o) return static_cast<int>(i);
    for (size_t i = 0; i < statics_.size(); ++i)
      if (statics_[i].get() == o) return -1 - static_cast<int>(i);
    return 1000;
  }
  template <class T>
  static std::string Bits(const T& v) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&v);
    std::string hex;
    for (size_t i = 0; i < sizeof v; ++i) hex += "0123456789abcdef"[bytes[i] & 15];
    return hex + ' ';
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  SingleChildPairs pairs_;
  btBoxShape floorShape_{btVector3(20, 0.5f, 20)};
  btBoxShape volumeShape_{btVector3(2, 1, 0.8f)};
  btCapsuleShape capsule_{0.6f, 0.95f};
  btSphereShape coinShape_{0.25f};
  btBoxShape crateHalf_{btVector3(0.3f, 0.3f, 0.3f)};
  std::vector<std::unique_ptr<btCompoundShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<btRigidBody*> fighters_;
};

TEST(SingleChildPairTest, ACrowdMovesBitForBitAsWithBulletsAlgorithms) {
  Crowd bullets(false), ours(true);
  int mostTouching = 0;
  for (int step = 0; step < 300; ++step) {
    bullets.Step(step);
    ours.Step(step);
    ASSERT_EQ(ours.State(), bullets.State()) << "first difference at step " << step;
    mostTouching = std::max(mostTouching, bullets.Touching());
  }
  EXPECT_GT(ours.OurRuns(), 1000u) << "the pairs were left to Bullet";
  // The crowd really pressed together: many points at once, not a few fighters on the floor.
  EXPECT_GT(mostTouching, Crowd::kFighters * 2);
}

// The engine's world runs its bodies' pairs on the direct path: two fighters pressing on one
// another on the ground meet and part as before, and the pairs were run directly.
class SingleChildWorldTest : public PhysicsTest {};

TEST_F(SingleChildWorldTest, TheWorldsFightersMeetOnTheDirectPath) {
  Ground();
  SceneObject& a = Fighter("A", {-1.5f, 0.005f, 0});
  SceneObject& b = Fighter("B", {1.5f, 0.005f, 0});
  a.GetComponent<RigidBody>()->SetVelocity({2, 0, 0});
  b.GetComponent<RigidBody>()->SetVelocity({-2, 0, 0});
  Steps(40);
  EXPECT_EQ(TakeLog(), (Lines{"A:Collision:B", "B:Collision:A"}));
  EXPECT_LT(a.transform().position().x, b.transform().position().x - 0.95f) << "the capsules passed into each other";
  EXPECT_GT(WorldCount("one-child pair tests"), 0u);
}

}  // namespace
}  // namespace cb::test
