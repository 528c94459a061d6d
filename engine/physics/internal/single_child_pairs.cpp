// Pairs where a compound holds a single child, run on that child pair directly.
//
// Every body's solid colliders form a compound shape, and nearly every body holds one collider
// (a fighter's capsule, a coin's sphere). Bullet's algorithms for a compound against another
// shape and for two compounds are made for many children: they walk the compounds' child trees,
// keep a child algorithm per child pair in a hashed map, and set up four manifolds on the stack
// at every visit, which cost a pair of fighters or a fighter on the floor several times what
// its one child test costs. The algorithm here does for one child what Bullet's does, in the
// same order and with the same arithmetic, so every contact comes out bit for bit the same:
// - the kept child manifolds are refreshed first, against the objects' own poses;
// - the child's world pose is the object's pose times the child's, as Bullet multiplies them;
// - the same box tests decide whether the child pair is tested (the child trees' leaf boxes
//   first, then the children's world boxes), and whether its algorithm is kept afterwards;
// - the child algorithm is the dispatcher's own, made when Bullet's would make it and freed
//   when Bullet's would free it, so its manifold joins and leaves the world's manifold list
//   (whose order the solver follows) at the same moments.
// A compound with several children, or one whose children change while the pair lasts, is
// left to Bullet's algorithms.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <new>

#include "engine/physics/internal/world.h"

namespace cb {
namespace {

bool IsSingleChildCompound(const btCollisionShape& s) {
  if (!s.isCompound()) return false;
  const auto& compound = static_cast<const btCompoundShape&>(s);
  return compound.getNumChildShapes() == 1 && compound.getDynamicAabbTree() &&
         compound.getDynamicAabbTree()->m_root;
}

const btCompoundShape& CompoundOf(const btCollisionObjectWrapper& w) {
  return *static_cast<const btCompoundShape*>(w.getCollisionShape());
}

// The manifolds an algorithm keeps, without touching the heap for the usual one.
struct KeptManifolds {
  btPersistentManifold* stack[4];
  btManifoldArray array;
  explicit KeptManifolds(btCollisionAlgorithm& algorithm) {
    array.initializeFromBuffer(stack, 0, 4);
    algorithm.getAllContactManifolds(array);
  }
};

class SingleChildAlgorithm : public btCollisionAlgorithm {
 public:
  // compound0/compound1: which sides hold a compound (at least one).
  SingleChildAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper& w0,
                       const btCollisionObjectWrapper& w1, btCollisionAlgorithmCreateFunc& bullets, size_t& runs)
      : btCollisionAlgorithm(ci), shared_(ci.m_manifold), bullets_(bullets), runs_(runs) {
    compound0_ = w0.getCollisionShape()->isCompound();
    compound1_ = w1.getCollisionShape()->isCompound();
    if (compound0_) revision0_ = CompoundOf(w0).getUpdateRevision();
    if (compound1_) revision1_ = CompoundOf(w1).getUpdateRevision();
  }
  ~SingleChildAlgorithm() override {
    Free(child_);
    Free(bullets_algorithm_);
  }

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    if (bullets_algorithm_ || !StillSingle(*w0, *w1)) {
      // The children changed: Bullet's own algorithm starts afresh, as Bullet's would clear its
      // child algorithms on seeing the new revision.
      Free(child_);
      if (!bullets_algorithm_) {
        btCollisionAlgorithmConstructionInfo ci(m_dispatcher, 0);
        ci.m_manifold = shared_;
        bullets_algorithm_ = bullets_.CreateCollisionAlgorithm(ci, w0, w1);
      }
      bullets_algorithm_->processCollision(w0, w1, info, result);
      return;
    }
    ++runs_;
    RefreshKeptPoints(*result);
    if (compound0_ && compound1_) BothCompounds(*w0, *w1, info, *result);
    else if (compound0_) OneCompound(*w0, *w1, info, *result);
    else OneCompound(*w1, *w0, info, *result);
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (bullets_algorithm_) bullets_algorithm_->getAllContactManifolds(manifolds);
    if (child_) child_->getAllContactManifolds(manifolds);
  }

 private:
  void Free(btCollisionAlgorithm*& a) {
    if (!a) return;
    a->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(a);
    a = nullptr;
  }

  bool StillSingle(const btCollisionObjectWrapper& w0, const btCollisionObjectWrapper& w1) const {
    return (!compound0_ || CompoundOf(w0).getUpdateRevision() == revision0_) &&
           (!compound1_ || CompoundOf(w1).getUpdateRevision() == revision1_);
  }

  // The points kept from earlier steps move with the objects before the new test adds any.
  void RefreshKeptPoints(btManifoldResult& result) {
    if (!child_) return;
    KeptManifolds kept(*child_);
    for (int i = 0; i < kept.array.size(); ++i) {
      if (!kept.array[i]->getNumContacts()) continue;
      result.setPersistentManifold(kept.array[i]);
      result.refreshContactPoints();
      result.setPersistentManifold(nullptr);
    }
  }

  // The child algorithm to run now: the kept one, or a fresh one; with a distance threshold
  // (a closest-points query) a temporary one, freed after the test.
  btCollisionAlgorithm* ChildAlgorithm(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b,
                                       const btManifoldResult& result, bool& temporary) {
    temporary = result.m_closestPointDistanceThreshold > 0;
    if (temporary) return m_dispatcher->findAlgorithm(&a, &b, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (!child_) child_ = m_dispatcher->findAlgorithm(&a, &b, shared_, BT_CONTACT_POINT_ALGORITHMS);
    return child_;
  }

  void BothCompounds(const btCollisionObjectWrapper& w0, const btCollisionObjectWrapper& w1,
                     const btDispatcherInfo& info, btManifoldResult& result) {
    const btCompoundShape& compound0 = CompoundOf(w0);
    const btCompoundShape& compound1 = CompoundOf(w1);
    const btScalar threshold = result.m_closestPointDistanceThreshold;
    const btVector3 grow(threshold, threshold, threshold);
    const btCollisionShape* child0 = compound0.getChildShape(0);
    const btCollisionShape* child1 = compound1.getChildShape(0);
    const btTransform pose0 = w0.getWorldTransform() * compound0.getChildTransform(0);
    const btTransform pose1 = w1.getWorldTransform() * compound1.getChildTransform(0);
    btVector3 min0, max0, min1, max1;
    child0->getAabb(pose0, min0, max0);
    child1->getAabb(pose1, min1, max1);
    min0 -= grow;
    max0 += grow;

    // The trees' test: the second child's leaf box carried into the first compound's frame.
    const btTransform oneInZero = w0.getWorldTransform().inverse() * w1.getWorldTransform();
    const btDbvtVolume& leaf0 = compound0.getDynamicAabbTree()->m_root->volume;
    const btDbvtVolume& leaf1 = compound1.getDynamicAabbTree()->m_root->volume;
    btVector3 carriedMin, carriedMax;
    btTransformAabb(leaf1.Mins(), leaf1.Maxs(), 0.f, oneInZero, carriedMin, carriedMax);
    carriedMin -= grow;
    carriedMax += grow;
    const bool leavesMeet = Intersect(leaf0, btDbvtVolume::FromMM(carriedMin, carriedMax));

    if (leavesMeet && (!gCompoundCompoundChildShapePairCallback || gCompoundCompoundChildShapePairCallback(child0, child1)) &&
        TestAabbAgainstAabb2(min0, max0, min1, max1)) {
      btCollisionObjectWrapper childWrap0(&w0, child0, w0.getCollisionObject(), pose0, -1, 0);
      btCollisionObjectWrapper childWrap1(&w1, child1, w1.getCollisionObject(), pose1, -1, 0);
      bool temporary = false;
      btCollisionAlgorithm* algorithm = ChildAlgorithm(childWrap0, childWrap1, result, temporary);
      const btCollisionObjectWrapper* was0 = result.getBody0Wrap();
      const btCollisionObjectWrapper* was1 = result.getBody1Wrap();
      result.setBody0Wrap(&childWrap0);
      result.setBody1Wrap(&childWrap1);
      result.setShapeIdentifiersA(-1, 0);
      result.setShapeIdentifiersB(-1, 0);
      algorithm->processCollision(&childWrap0, &childWrap1, info, &result);
      result.setBody0Wrap(was0);
      result.setBody1Wrap(was1);
      if (temporary) Free(algorithm);
    }

    // The kept algorithm goes once the children's boxes (both grown) part.
    if (child_) {
      min1 -= grow;
      max1 += grow;
      if (!TestAabbAgainstAabb2(min0, max0, min1, max1)) Free(child_);
    }
  }

  void OneCompound(const btCollisionObjectWrapper& compoundSide, const btCollisionObjectWrapper& other,
                   const btDispatcherInfo& info, btManifoldResult& result) {
    const btCompoundShape& compound = CompoundOf(compoundSide);
    const btScalar threshold = result.m_closestPointDistanceThreshold;
    const btVector3 grow(threshold, threshold, threshold);
    const btCollisionShape* child = compound.getChildShape(0);
    const btTransform& childPose = compound.getChildTransform(0);

    // The tree's test: the other shape's box in the compound's frame against the child's leaf.
    btVector3 localMin, localMax;
    const btTransform otherInCompound = compoundSide.getWorldTransform().inverse() * other.getWorldTransform();
    other.getCollisionShape()->getAabb(otherInCompound, localMin, localMax);
    localMin -= grow;
    localMax += grow;
    const bool leafMeets =
        Intersect(compound.getDynamicAabbTree()->m_root->volume, btDbvtVolume::FromMM(localMin, localMax));

    const btTransform pose = compoundSide.getWorldTransform() * childPose;
    btVector3 min0, max0, min1, max1;
    child->getAabb(pose, min0, max0);
    other.getCollisionShape()->getAabb(other.getWorldTransform(), min1, max1);

    if (leafMeets && (!gCompoundChildShapePairCallback || gCompoundChildShapePairCallback(other.getCollisionShape(), child)) &&
        TestAabbAgainstAabb2(min0 - grow, max0 + grow, min1, max1)) {
      btTransform preTransform = childPose;
      if (compoundSide.m_preTransform) preTransform = preTransform * *compoundSide.m_preTransform;
      btCollisionObjectWrapper childWrap(&compoundSide, child, compoundSide.getCollisionObject(), pose, preTransform,
                                         -1, 0);
      bool temporary = false;
      btCollisionAlgorithm* algorithm = ChildAlgorithm(childWrap, other, result, temporary);
      // The child stands in for the compound on whichever side of the result the compound is.
      const bool first = result.getBody0Internal() == compoundSide.getCollisionObject();
      const btCollisionObjectWrapper* was = first ? result.getBody0Wrap() : result.getBody1Wrap();
      if (first) {
        result.setBody0Wrap(&childWrap);
        result.setShapeIdentifiersA(-1, 0);
      } else {
        result.setBody1Wrap(&childWrap);
        result.setShapeIdentifiersB(-1, 0);
      }
      // The child goes first, whichever order the pair came in: so Bullet's does.
      algorithm->processCollision(&childWrap, &other, info, &result);
      if (first) result.setBody0Wrap(was);
      else result.setBody1Wrap(was);
      if (temporary) Free(algorithm);
    }

    // The kept algorithm goes once the child's box and the other's (neither grown) part.
    if (child_ && !TestAabbAgainstAabb2(min0, max0, min1, max1)) Free(child_);
  }

  btPersistentManifold* shared_;
  btCollisionAlgorithmCreateFunc& bullets_;
  size_t& runs_;
  bool compound0_ = false, compound1_ = false;
  int revision0_ = 0, revision1_ = 0;
  btCollisionAlgorithm* child_ = nullptr;
  btCollisionAlgorithm* bullets_algorithm_ = nullptr;  // once a compound no longer has one child
};

// The dispatcher's pool holds blocks the size of Bullet's largest algorithm, a compound one
// among them: ours must fit one.
static_assert(sizeof(SingleChildAlgorithm) <= sizeof(btCompoundCollisionAlgorithm));

}  // namespace

btCollisionAlgorithm* SingleChildCreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                      const btCollisionObjectWrapper* w0,
                                                                      const btCollisionObjectWrapper* w1) {
  const btCollisionShape& s0 = *w0->getCollisionShape();
  const btCollisionShape& s1 = *w1->getCollisionShape();
  if ((s0.isCompound() && !IsSingleChildCompound(s0)) || (s1.isCompound() && !IsSingleChildCompound(s1)))
    return bullets->CreateCollisionAlgorithm(ci, w0, w1);
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SingleChildAlgorithm));
  return new (memory) SingleChildAlgorithm(ci, *w0, *w1, *bullets, *runs);
}

void SingleChildPairs::Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config) {
  // Bullet's configuration has three algorithms for compounds (both sides, the first, the
  // second): each gets one of ours in front of it, for every shape pair it serves.
  size_t used = 0;
  for (int i = 0; i < MAX_BROADPHASE_COLLISION_TYPES; ++i)
    for (int j = 0; j < MAX_BROADPHASE_COLLISION_TYPES; ++j) {
      if (!btBroadphaseProxy::isCompound(i) && !btBroadphaseProxy::isCompound(j)) continue;
      btCollisionAlgorithmCreateFunc* bullets = config.getCollisionAlgorithmCreateFunc(i, j);
      size_t k = 0;
      while (k < used && funcs[k].bullets != bullets) ++k;
      if (k == used) {
        if (used == funcs.size()) continue;  // a configuration of more kinds keeps the rest
        funcs[used].bullets = bullets;
        funcs[used].runs = &runs;
        ++used;
      }
      dispatcher.registerCollisionCreateFunc(i, j, &funcs[k]);
    }
}

}  // namespace cb
