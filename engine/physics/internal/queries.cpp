// Ray casts and sphere overlaps.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/physics/internal/world.h"

namespace cb {
namespace {

// Bullet's rays lose precision when very long; an "endless" ray stops here.
constexpr float kLongestRay = 1e4f;

bool HitsTriggers(const PhysicsWorldImpl& w, QueryTriggers q) {
  return q == QueryTriggers::UseSettings ? w.settings.queriesHitTriggers : q == QueryTriggers::Collide;
}

// A ray in a shape's own frame: origin o, unit direction d. Each test gives the entry
// distance and the outward normal (local), or nothing when the ray misses or starts inside:
// a ray leaving a shape does not hit it.
// Layer and trigger flag are read live, so a layer change or a trigger switch made this frame
// counts at once; shapes and poses are those of the last step or sync.
bool Passes(const ColliderRecord& c, LayerMask mask, bool withTriggers) {
  return mask.Contains(c.sceneObject->layer()) && (withTriggers || !c.collider->isTrigger);
}

struct LocalHit {
  btScalar t;
  btVector3 normal;
};

std::optional<LocalHit> RaySphere(const btVector3& o, const btVector3& d, btScalar r) {
  btScalar b = o.dot(d), c = o.length2() - r * r;
  if (c <= 0) return std::nullopt;
  btScalar h = b * b - c;
  if (h < 0 || b > 0) return std::nullopt;
  btScalar t = -b - std::sqrt(h);
  return LocalHit{t, (o + d * t) / r};
}

std::optional<LocalHit> RayBox(const btVector3& o, const btVector3& d, const btVector3& h) {
  btScalar enter = 0, leave = BT_LARGE_FLOAT;
  int axis = -1;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    if (o[i] < -h[i] || o[i] > h[i]) inside = false;
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -h[i] || o[i] > h[i]) return std::nullopt;
      continue;
    }
    btScalar t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) {
      enter = t1;
      axis = i;
    }
    leave = std::min(leave, t2);
    if (enter > leave) return std::nullopt;
  }
  if (inside || axis < 0) return std::nullopt;
  btVector3 n(0, 0, 0);
  n[axis] = d[axis] > 0 ? -1 : 1;
  return LocalHit{enter, n};
}

std::optional<LocalHit> RayCapsule(const btVector3& o, const btVector3& d, int axis, btScalar half,
                                   btScalar r) {
  btVector3 a(0, 0, 0), b(0, 0, 0);
  a[axis] = -half;
  b[axis] = half;
  auto closestOnAxis = [&](const btVector3& p) {
    btVector3 q(0, 0, 0);
    q[axis] = std::clamp(p[axis], -half, half);
    return q;
  };
  if ((o - closestOnAxis(o)).length2() <= r * r) return std::nullopt;
  std::optional<btScalar> best;
  auto keep = [&](btScalar t) {
    if (t >= 0 && (!best || t < *best)) best = t;
  };
  // The side: an infinite cylinder about the axis, kept between the two ends.
  btVector3 oPerp = o, dPerp = d;
  oPerp[axis] = 0;
  dPerp[axis] = 0;
  btScalar qa = dPerp.length2(), qb = oPerp.dot(dPerp), qc = oPerp.length2() - r * r;
  if (qa > 1e-12f) {
    btScalar disc = qb * qb - qa * qc;
    if (disc >= 0) {
      btScalar t = (-qb - std::sqrt(disc)) / qa;
      btScalar along = o[axis] + d[axis] * t;
      if (along >= -half && along <= half) keep(t);
    }
  }
  // The caps: spheres at both ends.
  for (const btVector3& end : {a, b})
    if (auto hit = RaySphere(o - end, d, r)) keep(hit->t);
  if (!best) return std::nullopt;
  btVector3 p = o + d * *best;
  return LocalHit{*best, (p - closestOnAxis(p)) / r};
}

// The objects whose boxes a ray or a box touches (a ray callback serves box tests too),
// gathered first and tested after the walk of Bullet's tree: the layer test reads through
// three objects, and in a tight loop those reads overlap, where inside the walk each one
// waited for the last (an overlap over a thousand fighters cost half as much again).
struct Candidates : btBroadphaseRayCallback {
  explicit Candidates(std::vector<btCollisionObject*>& scratch) : objects(scratch) { objects.clear(); }
  std::vector<btCollisionObject*>& objects;
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }

  // Each collider behind the objects that passes the query's layers and trigger rule: an
  // object's own, or each solid one of a body's compound.
  template <class F>
  void ForEachPassing(LayerMask mask, bool withTriggers, F&& f) const {
    for (btCollisionObject* o : objects) {
      auto* owner = o ? static_cast<ObjectOwner*>(o->getUserPointer()) : nullptr;
      if (!owner) continue;
      if (owner->collider) {
        if (Passes(*owner->collider, mask, withTriggers)) f(owner->collider);
      } else if (owner->body) {
        for (ColliderRecord* child : owner->body->children)
          if (Passes(*child, mask, withTriggers)) f(child);
      }
    }
  }
};

// The box in Bullet's broadphase that stands for a collider: its own object's, or its body's
// when it is a child of the body's compound; nullptr while it is in no broadphase.
const btDbvtVolume* LeafBoxOf(const ColliderRecord& c) {
  const btCollisionObject* o = nullptr;
  if (c.object) o = c.object.get();
  else if (c.placed && c.isChild() && c.body->hot().inWorld) o = c.body->rb.get();
  if (!o || !o->getBroadphaseHandle()) return nullptr;
  return &static_cast<const btDbvtProxy*>(o->getBroadphaseHandle())->leaf->volume;
}

// The pass that stands in for a walk of Bullet's tree: each collider on the query's layers,
// with its leaf box, from the world's index by layer.
template <class F>
void ForEachPassingLeaf(const PhysicsWorldImpl& w, LayerMask mask, bool withTriggers, F&& f) {
  w.collidersByLayer.ForEachOn(mask, [&](ColliderRecord* rec) {
    if (!Passes(*rec, mask, withTriggers)) return;
    if (const btDbvtVolume* leaf = LeafBoxOf(*rec)) f(rec, *leaf);
  });
}

// At most this many colliders on a query's layers are tested one by one, however small the
// query: fewer leaf tests than the walk of Bullet's tree takes to reach them (a fighter's look
// for the one player, a line of sight that only a level's walls can block).
constexpr size_t kFewEnoughToVisit = 32;

// Whether a query visits the colliders on its layers rather than walking Bullet's tree: when
// those are few, or when the query reaches so far that the walk would visit nearly everything.
// Both find the same colliders: the same leaf boxes are tested the same way.
bool VisitsTheLayers(PhysicsWorldImpl& w, LayerMask mask, bool reachesAcrossTheWorld) {
  const size_t onLayers = w.collidersByLayer.CountOn(mask, w.colliders, w.scene.layerChanges());
  return reachesAcrossTheWorld || onLayers <= kFewEnoughToVisit;
}

// The box around every leaf of Bullet's tree.
void WorldBounds(const btDbvtBroadphase& broadphase, btVector3& lo, btVector3& hi) {
  lo = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  hi = -lo;
  for (const btDbvtNode* root : {broadphase.m_sets[0].m_root, broadphase.m_sets[1].m_root})
    if (root) {
      lo.setMin(root->volume.Mins());
      hi.setMax(root->volume.Maxs());
    }
}

// Whether a query box spans most of the world's floor plan, where a walk of Bullet's tree
// visits nearly every leaf (a view radius the length of the field): then visiting the
// colliders on the query's layers costs less and finds the same (the same leaf boxes are
// tested). Smaller boxes keep the walk, unless their layers hold few colliders.
bool SpansMostOfTheWorld(const btDbvtBroadphase& broadphase, const btDbvtVolume& box) {
  btVector3 lo, hi;
  WorldBounds(broadphase, lo, hi);
  auto floorArea = [](const btVector3& a, const btVector3& b) {
    return std::max<btScalar>(b.x() - a.x(), 0) * std::max<btScalar>(b.z() - a.z(), 0);
  };
  btVector3 inLo = box.Mins(), inHi = box.Maxs();
  inLo.setMax(lo);
  inHi.setMin(hi);
  return floorArea(inLo, inHi) * 4 >= floorArea(lo, hi);
}

// The same for a ray: one that could cross half the world's floor plan or more (a line of
// sight the length of the field) visits the colliders on its layers, testing each one's leaf
// box the way Bullet's walk tests it.
bool CrossesMostOfTheWorld(const btDbvtBroadphase& broadphase, btScalar length) {
  btVector3 lo, hi;
  WorldBounds(broadphase, lo, hi);
  btScalar dx = std::max<btScalar>(hi.x() - lo.x(), 0), dz = std::max<btScalar>(hi.z() - lo.z(), 0);
  return length * length * 4 >= dx * dx + dz * dz;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) {
  PhysicsWorldImpl& w = *impl_;
  Vec3 dir = direction.Normalized();
  if (dir == Vec3{} || !(maxDistance > 0) || mask.bits == 0) return std::nullopt;
  float length = std::min(maxDistance, kLongestRay);
  bool withTriggers = HitsTriggers(w, triggers);
  btVector3 from = ToBt(origin), d = ToBt(dir), to = from + d * length;

  // Bullet's broadphase finds the boxes along the ray; the shapes are tested here exactly
  // (primitives in closed form, meshes through Bullet's triangle ray test).
  ColliderRecord* best = nullptr;
  btScalar bestT = length;
  btVector3 bestNormal(0, 0, 0);
  auto consider = [&](ColliderRecord* c) {
    btTransform pose = c->WorldPose();
    btVector3 o = pose.invXform(from);
    btVector3 ld = pose.getBasis().transpose() * d;
    std::optional<LocalHit> hit;
    const ColliderShape& s = c->shape;
    switch (s.kind) {
      case ShapeKind::Sphere: hit = RaySphere(o, ld, s.radius); break;
      case ShapeKind::Box: hit = RayBox(o, ld, ToBt(s.halfExtents)); break;
      case ShapeKind::Capsule:
        hit = RayCapsule(o, ld, s.axis, std::max(s.height * 0.5f - s.radius, 0.0f), s.radius);
        break;
      case ShapeKind::Mesh: {
        if (!c->meshArray) break;
        btCollisionWorld::ClosestRayResultCallback r(from, to);
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), c->object.get(),
                                        c->btShape.get(), pose, r);
        if (r.hasHit()) hit = LocalHit{r.m_closestHitFraction * length, pose.getBasis().transpose() * r.m_hitNormalWorld};
        break;
      }
    }
    if (hit && hit->t <= bestT && (!best || hit->t < bestT || c->serial < best->serial)) {
      best = c;
      bestT = hit->t;
      bestNormal = pose.getBasis() * hit->normal;
    }
  };
  Candidates found(w.queryScratch);
  for (int i = 0; i < 3; ++i) {
    found.m_rayDirectionInverse[i] = d[i] == 0 ? BT_LARGE_FLOAT : 1 / d[i];
    found.m_signs[i] = found.m_rayDirectionInverse[i] < 0;
  }
  found.m_lambda_max = length;
  if (VisitsTheLayers(w, mask, CrossesMostOfTheWorld(w.broadphase, length))) {
    ForEachPassingLeaf(w, mask, withTriggers, [&](ColliderRecord* rec, const btDbvtVolume& leaf) {
      const btVector3 bounds[2] = {leaf.Mins(), leaf.Maxs()};
      btScalar entry = 1;
      if (btRayAabb2(from, found.m_rayDirectionInverse, found.m_signs, bounds, entry, 0, found.m_lambda_max))
        consider(rec);
    });
  } else {
    w.broadphase.rayTest(from, to, found);
    found.ForEachPassing(mask, withTriggers, consider);
  }
  if (!best) return std::nullopt;
  RaycastHit out;
  out.collider = best->collider;
  out.distance = bestT;
  out.point = origin + dir * bestT;
  Vec3 n = FromBt(bestNormal).Normalized();
  out.normal = Dot(n, dir) > 0 ? -n : n;  // a mesh's back face reports its front normal
  return out;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance) {
  return Raycast(origin, direction, maxDistance, impl_->settings.defaultQueryLayers,
                 QueryTriggers::UseSettings);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
  PhysicsWorldImpl& w = *impl_;
  std::vector<Collider*> out;
  if (!(radius >= 0) || mask.bits == 0) return out;
  bool withTriggers = HitsTriggers(w, triggers);
  btVector3 c = ToBt(center), r(radius, radius, radius);
  std::vector<ColliderRecord*> hits;
  auto consider = [&](ColliderRecord* rec) {
    if (SphereTouches(*rec, c, radius)) hits.push_back(rec);
  };
  const btDbvtVolume box = btDbvtVolume::FromMM(c - r, c + r);
  if (VisitsTheLayers(w, mask, SpansMostOfTheWorld(w.broadphase, box))) {
    ForEachPassingLeaf(w, mask, withTriggers, [&](ColliderRecord* rec, const btDbvtVolume& leaf) {
      if (Intersect(leaf, box)) consider(rec);
    });
  } else {
    Candidates found(w.queryScratch);
    w.broadphase.aabbTest(c - r, c + r, found);
    found.ForEachPassing(mask, withTriggers, consider);
  }
  std::sort(hits.begin(), hits.end(), [](auto* a, auto* b) { return a->serial < b->serial; });
  out.reserve(hits.size());
  for (ColliderRecord* h : hits) out.push_back(h->collider);
  return out;
}

}  // namespace cb
