// Ray casts and sphere overlaps.
#include <algorithm>
#include <cmath>

#include "engine/physics/internal/world.h"

namespace cb {
namespace {

// Bullet's rays lose precision when very long; an "endless" ray stops here.
constexpr float kLongestRay = 1e4f;

bool HitsTriggers(const PhysicsWorldImpl& w, QueryTriggers q) {
  return q == QueryTriggers::UseSettings ? w.settings.queriesHitTriggers : q == QueryTriggers::Collide;
}

struct ClosestHit : btCollisionWorld::RayResultCallback {
  const PhysicsWorldImpl* world;
  uint32_t mask;
  bool triggers;
  ColliderRecord* best = nullptr;
  btVector3 normal;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    auto* owner = o ? static_cast<ObjectOwner*>(o->getUserPointer()) : nullptr;
    if (!owner || !(owner->group & mask)) return false;
    return triggers || !owner->collider || !owner->collider->trigger;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // A compound body names the child it hit in the shape info's triangle index.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* c = world->Record(r.m_collisionObject, child);
    if (!c || !(mask >> c->layer & 1u) || (!triggers && c->trigger) ||
        r.m_hitFraction >= m_closestHitFraction)
      return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    best = c;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

struct Candidates : btBroadphaseAabbCallback {
  std::vector<btCollisionObject*> objects;
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) {
  PhysicsWorldImpl& w = *impl_;
  Vec3 dir = direction.Normalized();
  if (dir == Vec3{} || !(maxDistance > 0) || mask.bits == 0) return std::nullopt;
  float length = std::min(maxDistance, kLongestRay);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  ClosestHit hit;
  hit.world = &w;
  hit.mask = mask.bits;
  hit.triggers = HitsTriggers(w, triggers);
  w.world.rayTest(from, to, hit);
  if (!hit.best) return std::nullopt;
  RaycastHit out;
  out.collider = hit.best->collider;
  out.distance = hit.m_closestHitFraction * length;
  out.point = origin + dir * out.distance;
  Vec3 n = FromBt(hit.normal).Normalized();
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
  Candidates found;
  w.broadphase.aabbTest(c - r, c + r, found);
  std::vector<ColliderRecord*> hits;
  auto consider = [&](ColliderRecord* rec) {
    if (!(mask.bits >> rec->layer & 1u) || (!withTriggers && rec->trigger)) return;
    if (SphereTouches(*rec, c, radius)) hits.push_back(rec);
  };
  for (btCollisionObject* o : found.objects) {
    auto* owner = o ? static_cast<ObjectOwner*>(o->getUserPointer()) : nullptr;
    if (!owner) continue;
    if (owner->collider) consider(owner->collider);
    else if (owner->body)
      for (ColliderRecord* child : owner->body->children) consider(child);
  }
  std::sort(hits.begin(), hits.end(), [](auto* a, auto* b) { return a->serial < b->serial; });
  out.reserve(hits.size());
  for (ColliderRecord* h : hits) out.push_back(h->collider);
  return out;
}

}  // namespace cb
