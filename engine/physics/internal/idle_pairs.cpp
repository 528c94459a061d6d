// Broadphase pairs that Bullet's compound algorithms would visit only to find nothing to do.
//
// A body's colliders form a compound shape. Bullet's algorithm for a compound against another
// shape (or another compound) keeps one child algorithm, with its contact manifold, for every
// child pair whose boxes overlap. While it keeps none, a step that finds no child box
// overlapping the other side's box changes nothing at all: no manifold is refreshed, made or
// dropped. Most pairs of a crowd are such pairs: a fighter standing on a floor hovers above it
// by less than the broadphase's contact margin, so the pair stays while the capsule's own box
// never reaches the floor's. The boxes are judged from the broadphase's own, which the near
// callback reads anyway: far cheaper than Bullet's visit (its wrappers, its transforms into
// the compound's frame, its tree walks and the manifold stores it sets up), and the pair's
// state is left exactly as the visit would have left it.
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <LinearMath/btAabbUtil2.h>

#include "engine/physics/internal/world.h"

namespace cb {
namespace {

// Boxes closer than this count as touching: the shrunk broadphase box may round to a hair
// inside the shape's own, and a compound's box to a hair inside its child's.
constexpr btScalar kSlack = 1e-3f;

// A box that holds the object's shape at its pose this step. The broadphase box of an object
// awake this step was made at the step's start from that pose (and, for a body, the pose it
// is heading for), grown by the contact margin: shrunk by the margin again it still holds the
// shape. A resting object's box was made when it last moved, perhaps without the margin: it is
// taken as it is.
void HoldingBox(const btBroadphaseProxy& proxy, const btCollisionObject& o, btVector3& min, btVector3& max) {
  const btScalar margin = o.isActive() ? gContactBreakingThreshold - kSlack : -kSlack;
  const btVector3 shrink(margin, margin, margin);
  min = proxy.m_aabbMin + shrink;
  max = proxy.m_aabbMax - shrink;
}

// Every shape of a body's compound is a box, sphere or capsule (a mesh is never a body's
// child), whose algorithms make their manifold when they first run: a compound algorithm
// without manifolds keeps no child algorithm. (A body without solid colliders carries an
// empty shape, whose algorithm does nothing at all.)
bool KeepsNoManifold(btCollisionAlgorithm& algorithm) {
  btPersistentManifold* stack[4];
  btManifoldArray manifolds;
  manifolds.initializeFromBuffer(stack, 0, 4);
  algorithm.getAllContactManifolds(manifolds);
  return manifolds.size() == 0;
}

bool IsBody(const btCollisionObject& o) { return o.getInternalType() == btCollisionObject::CO_RIGID_BODY; }

bool IdlePair(const btBroadphasePair& pair, const btCollisionObject& a, const btCollisionObject& b) {
  // Only the world's rigid bodies carry compounds; a pair without one is Bullet's.
  if (!IsBody(a) && !IsBody(b)) return false;
  // An object Bullet took out of the simulation (a box too big to track) keeps a stale box.
  if (a.getActivationState() == DISABLE_SIMULATION || b.getActivationState() == DISABLE_SIMULATION)
    return false;
  btVector3 minA, maxA, minB, maxB;
  HoldingBox(*pair.m_pProxy0, a, minA, maxA);
  HoldingBox(*pair.m_pProxy1, b, minB, maxB);
  return !TestAabbAgainstAabb2(minA, maxA, minB, maxB) && KeepsNoManifold(*pair.m_algorithm);
}

}  // namespace

void PassOverIdlePairs(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  auto& stepping = static_cast<StepDispatcher&>(dispatcher);
  // Inside a step, after its box update; only a pair Bullet has met before has an algorithm to
  // ask; two resting objects are passed over by Bullet itself.
  if (stepping.step != 0 && pair.m_algorithm && info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE &&
      (a->isActive() || b->isActive()) && IdlePair(pair, *a, *b)) {
    ++stepping.passedOver;
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace cb
