// Trigger pairs of a capsule or a sphere and a box, answered by an exact overlap test of our own.
//
// A trigger pair only asks whether the two shapes overlap (Enter, Stay, Exit), never for
// contact points or depths. Bullet answers a capsule or a sphere against a box with its
// general convex test, and a shape standing inside a trigger volume sends that test into its
// deep-penetration fallback at every step: most of what a crowd standing in a level's volume
// costs. The algorithm here takes Bullet's place for exactly those pairs and works out the
// same answer from the shapes as Bullet holds them:
// - Bullet's capsule is a segment grown by the capsule's radius, its sphere a point grown by
//   the radius;
// - Bullet's box is a box of its half extents less its margin, grown by the margin: its edges
//   and corners are rounded by the margin (a tenth of the smallest half extent, at most 0.04).
// The two overlap when the segment (or point) comes within the radius plus the margin of the
// smaller box.
//
// Bullet's convex test keeps its manifold from the pair's first test to the algorithm's end,
// and the world's manifold list (whose order the solver's order follows) changes only then:
// ours makes and frees its manifold at the same moments. It holds one point while the shapes
// overlap (at no positive distance), so the contact collection reads it as Bullet's own, and
// nothing of earlier steps: Bullet's kept points, refreshed along their old normals, left a
// shape walking straight out of a turned volume touching it until its box left the volume's.
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "engine/physics/internal/world.h"

namespace cb {
namespace {

// The squared distance from the segment a + t (b - a), t in [0, 1], to the box [-h, h].
// Each axis adds the square of how far the point lies outside the box's slab on it: convex
// and quadratic in t between the t where the point crosses a slab's face, so the least is at
// an end, at such a crossing, or where a piece's slope is zero.
btScalar SegmentBoxDistance2(const btVector3& a, const btVector3& b, const btVector3& h, btScalar& bestT) {
  const btVector3 d = b - a;
  auto distance2At = [&](btScalar t) {
    btScalar sum = 0;
    for (int i = 0; i < 3; ++i) {
      const btScalar p = a[i] + t * d[i];
      const btScalar out = p > h[i] ? p - h[i] : p < -h[i] ? -h[i] - p : 0;
      sum += out * out;
    }
    return sum;
  };
  std::array<btScalar, 8> cuts{};
  size_t n = 0;
  cuts[n++] = 0;
  cuts[n++] = 1;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) continue;
    for (btScalar face : {h[i], -h[i]}) {
      const btScalar t = (face - a[i]) / d[i];
      if (t > 0 && t < 1) cuts[n++] = t;
    }
  }
  std::sort(cuts.begin(), cuts.begin() + static_cast<std::ptrdiff_t>(n));
  bestT = 0;
  btScalar best = distance2At(0);
  auto consider = [&](btScalar t) {
    const btScalar f = distance2At(t);
    if (f < best) {
      best = f;
      bestT = t;
    }
  };
  for (size_t k = 1; k < n; ++k) {
    consider(cuts[k]);
    // Between two crossings the same axes lie outside, on the same sides: the piece is
    // sum (a_i + t d_i - s_i)^2, least where its slope sum d_i (a_i + t d_i - s_i) is zero.
    const btScalar mid = (cuts[k - 1] + cuts[k]) * 0.5f;
    btScalar slope0 = 0, curve = 0;
    for (int i = 0; i < 3; ++i) {
      const btScalar p = a[i] + mid * d[i];
      if (p > h[i] || p < -h[i]) {
        const btScalar side = p > h[i] ? h[i] : -h[i];
        slope0 += d[i] * (a[i] - side);
        curve += d[i] * d[i];
      }
    }
    if (curve > 0) {
      const btScalar t = -slope0 / curve;
      if (t > cuts[k - 1] && t < cuts[k]) consider(t);
    }
  }
  return best;
}

}  // namespace

bool RoundShapeMeetsBox(const btConvexShape& round, const btTransform& roundPose, const btBoxShape& box,
                        const btTransform& boxPose, TriggerTouch* touch) {
  // The shape's segment (a sphere's is its centre alone) in the box's frame.
  btVector3 axis(0, 0, 0);
  btScalar radius = 0;
  if (round.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto& capsule = static_cast<const btCapsuleShape&>(round);
    axis = roundPose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
    radius = capsule.getRadius();
  } else {
    radius = static_cast<const btSphereShape&>(round).getRadius();
  }
  const btVector3 a = boxPose.invXform(roundPose.getOrigin() - axis);
  const btVector3 b = boxPose.invXform(roundPose.getOrigin() + axis);
  const btVector3& core = box.getHalfExtentsWithoutMargin();
  const btScalar reach = radius + box.getMargin();
  btScalar t = 0;
  const btScalar distance2 = SegmentBoxDistance2(a, b, core, t);
  if (distance2 > reach * reach) return false;
  if (!touch) return true;
  // Where the two meet, for the contact record: the segment's nearest point, the box's
  // nearest point to it and the direction between, or, with the segment inside the smaller
  // box, the way out through the nearest face.
  const btVector3 p = a + (b - a) * t;
  btVector3 q(std::clamp(p.x(), -core.x(), core.x()), std::clamp(p.y(), -core.y(), core.y()),
              std::clamp(p.z(), -core.z(), core.z()));
  btVector3 out = p - q;
  btScalar distance = std::sqrt(distance2);
  if (distance > SIMD_EPSILON) {
    out /= distance;
  } else {
    int face = 0;
    for (int i = 1; i < 3; ++i)
      if (core[i] - std::fabs(p[i]) < core[face] - std::fabs(p[face])) face = i;
    out = btVector3(0, 0, 0);
    out[face] = p[face] < 0 ? -1 : 1;
    distance = -(core[face] - std::fabs(p[face]));
    q = p;
    q[face] = out[face] * core[face];
  }
  touch->normalFromBox = boxPose.getBasis() * out;
  touch->pointOnBox = boxPose(q + out * box.getMargin());
  touch->depth = std::min(distance - reach, btScalar(0));
  return true;
}

namespace {

const btCollisionShape& ShapeOf(const btCollisionObjectWrapper& w) { return *w.getCollisionShape(); }

class TriggerOverlapAlgorithm : public btCollisionAlgorithm {
 public:
  TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, size_t& tests)
      : btCollisionAlgorithm(ci), tests_(tests) {}
  ~TriggerOverlapAlgorithm() override {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo&, btManifoldResult* result) override {
    ++tests_;
    if (!manifold_) manifold_ = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
    result->setPersistentManifold(manifold_);
    manifold_->clearManifold();
    const bool roundFirst = ShapeOf(*w1).getShapeType() == BOX_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper& round = roundFirst ? *w0 : *w1;
    const btCollisionObjectWrapper& box = roundFirst ? *w1 : *w0;
    TriggerTouch touch;
    if (!RoundShapeMeetsBox(static_cast<const btConvexShape&>(ShapeOf(round)), round.getWorldTransform(),
                            static_cast<const btBoxShape&>(ShapeOf(box)), box.getWorldTransform(), &touch))
      return;
    // The point is handed over on the second shape, its normal pointing at the first.
    if (roundFirst) {
      result->addContactPoint(touch.normalFromBox, touch.pointOnBox, touch.depth);
    } else {
      const btVector3 onRound = touch.pointOnBox + touch.normalFromBox * touch.depth;
      result->addContactPoint(-touch.normalFromBox, onRound, touch.depth);
    }
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_) manifolds.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_ = nullptr;
  size_t& tests_;
};

}  // namespace

btCollisionAlgorithm* TriggerOverlapCreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                         const btCollisionObjectWrapper* w0,
                                                                         const btCollisionObjectWrapper* w1) {
  // A volume has no contact response. A manifold handed down (shared by a caller) is Bullet's
  // business: ours is always the algorithm's own.
  const bool trigger = !w0->getCollisionObject()->hasContactResponse() || !w1->getCollisionObject()->hasContactResponse();
  if (!trigger || ci.m_manifold) return bullets->CreateCollisionAlgorithm(ci, w0, w1);
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
  return new (memory) TriggerOverlapAlgorithm(ci, *tests);
}

void TriggerOverlapTests::Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config) {
  size_t next = 0;
  for (int round : {CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE})
    for (bool roundFirst : {true, false}) {
      const int first = roundFirst ? round : BOX_SHAPE_PROXYTYPE;
      const int second = roundFirst ? BOX_SHAPE_PROXYTYPE : round;
      TriggerOverlapCreateFunc& func = funcs[next++];
      func.bullets = config.getCollisionAlgorithmCreateFunc(first, second);
      func.tests = &tests;
      dispatcher.registerCollisionCreateFunc(first, second, &func);
    }
}

}  // namespace cb
