// Broadphase pairs that Bullet's compound algorithms would visit only to find nothing to do.
//
// A body's colliders form a compound shape. Bullet's algorithm for a compound against another
// shape (or another compound) keeps one child algorithm, with its contact manifold, for every
// child pair whose boxes overlap. While it keeps none, a step that finds no child box
// overlapping the other side's box changes nothing at all: no manifold is refreshed, made or
// dropped. Most pairs of a crowd are such pairs: a fighter standing on a floor hovers above it
// by less than the broadphase's contact margin, so the pair stays while the capsule's own box
// never reaches the floor's. Working out those boxes here costs a fraction of Bullet's visit
// (its wrappers, its transforms into the compound's frame, its tree walks and the manifold
// stores it sets up), and the pair's state is left exactly as the visit would have left it.
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <LinearMath/btAabbUtil2.h>

#include "engine/physics/internal/world.h"

namespace cb {
namespace {

// Boxes this much apart count as touching: a last-bit difference between how this build and
// Bullet's round the same product cannot make a pair pass over that Bullet would test.
constexpr btScalar kSlack = 1e-4f;

// The object's box as Bullet's compound algorithms work it out, once per step: a compound
// of one convex child gives its child's box (the object's pose, then the child's: the same
// product Bullet takes), a convex shape or a triangle mesh its own. Any other shape is left
// to Bullet. Convex children and these others have algorithms that make their manifold when
// they first run, so a compound algorithm without manifolds keeps no child algorithm.
const ObjectOwner* BoxOf(const btCollisionObject& o, uint64_t step) {
  auto* owner = static_cast<ObjectOwner*>(o.getUserPointer());
  if (!owner) return nullptr;
  if (owner->boxStep != step) {
    owner->boxStep = step;
    const btCollisionShape& shape = *o.getCollisionShape();
    owner->boxOfChild = shape.isCompound();
    if (owner->boxOfChild) {
      const auto& compound = static_cast<const btCompoundShape&>(shape);
      owner->boxKnown = compound.getNumChildShapes() == 1 && compound.getChildShape(0)->isConvex();
      if (owner->boxKnown)
        compound.getChildShape(0)->getAabb(o.getWorldTransform() * compound.getChildTransform(0),
                                           owner->boxMin, owner->boxMax);
    } else {
      owner->boxKnown = shape.isConvex() || shape.isConcave();
      if (owner->boxKnown) shape.getAabb(o.getWorldTransform(), owner->boxMin, owner->boxMax);
    }
  }
  return owner->boxKnown ? owner : nullptr;
}

bool Apart(const ObjectOwner& a, const ObjectOwner& b) {
  const btVector3 slack(kSlack, kSlack, kSlack);
  return !TestAabbAgainstAabb2(a.boxMin - slack, a.boxMax + slack, b.boxMin, b.boxMax);
}

bool KeepsNoManifold(btCollisionAlgorithm& algorithm) {
  btPersistentManifold* stack[4];
  btManifoldArray manifolds;
  manifolds.initializeFromBuffer(stack, 0, 4);
  algorithm.getAllContactManifolds(manifolds);
  return manifolds.size() == 0;
}

bool IdlePair(const btCollisionObject& a, const btCollisionObject& b, btCollisionAlgorithm& algorithm,
              uint64_t step) {
  const ObjectOwner* boxA = BoxOf(a, step);
  if (!boxA) return false;
  const ObjectOwner* boxB = BoxOf(b, step);
  if (!boxB || !(boxA->boxOfChild || boxB->boxOfChild)) return false;
  return Apart(*boxA, *boxB) && KeepsNoManifold(algorithm);
}

}  // namespace

void PassOverIdlePairs(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const uint64_t step = static_cast<StepDispatcher&>(dispatcher).step;
  // Only a pair Bullet has met before has an algorithm to ask; two resting objects are passed
  // over by Bullet itself.
  if (step != 0 && pair.m_algorithm && info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE &&
      (a->isActive() || b->isActive()) && IdlePair(*a, *b, *pair.m_algorithm, step)) {
    ++static_cast<StepDispatcher&>(dispatcher).passedOver;
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace cb
