// Taking the scene into Bullet before a step and Bullet's poses back into the scene after it.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/physics/internal/world.h"
#include "engine/physics/mesh_collider.h"

namespace cb {
namespace {

// Collision filter groups are 32-bit ints in Bullet; our layer bits fill all of them.
int AsFilter(uint32_t bits) { return static_cast<int>(bits); }

// Solid colliders of one compound body may sit on different layers: Bullet asks this for
// every pair of child shapes, and the layer matrix decides.
bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
  auto* ca = static_cast<const ColliderRecord*>(a->getUserPointer());
  auto* cb = static_cast<const ColliderRecord*>(b->getUserPointer());
  if (!ca || !cb) return true;
  return ca->world->AdmitsLayers(ca->layer, cb->layer);
}

btTransform Pose(Vec3 p, Quat r) { return btTransform(ToBt(r), ToBt(p)); }

// The collider's shape pose in the world, read from the transform.
btTransform ShapeWorldPose(const Transform& t, Vec3 scaledCenter) {
  Quat r = t.rotation();
  return Pose(t.position() + r * scaledCenter, r);
}

bool SamePose(const btTransform& a, const btTransform& b) {
  const btScalar eps = 1e-5f;
  if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
  btQuaternion qa = a.getRotation(), qb = b.getRotation();
  return std::fabs(std::fabs(qa.dot(qb)) - 1) < eps;
}

// Bit for bit, so a change of sign of a zero is handed on too.
bool SameBits(const btVector3& a, const btVector3& b) {
  const btScalar x[3] = {a.x(), a.y(), a.z()}, y[3] = {b.x(), b.y(), b.z()};
  return std::memcmp(x, y, sizeof x) == 0;
}

}  // namespace

TransformChainStamp& TransformChainStamp::operator=(const TransformChainStamp& o) {
  if (this == &o) return *this;
  size_ = o.size_;
  near_ = o.near_;
  if (o.far_ && !o.far_->empty()) {
    if (far_) *far_ = *o.far_;
    else far_ = std::make_unique<std::vector<Link>>(*o.far_);
  } else if (far_) {
    far_->clear();
  }
  return *this;
}

TransformChainStamp::Change TransformChainStamp::Update(const SceneObject& o) {
  Change change = Change::None;
  size_t i = 0;
  for (const SceneObject* p = &o; p; p = p->parent(), ++i) {
    const Link now{p->serial(), p->transform().version()};
    if (i == size_) {
      if (i < kNear) {
        near_[i] = now;
      } else {
        if (!far_) far_ = std::make_unique<std::vector<Link>>();
        far_->push_back(now);
      }
      ++size_;
      change = Change::Reparented;
      continue;
    }
    Link& was = At(i);
    if (was.serial != now.serial) change = Change::Reparented;
    else if (was.version != now.version && change == Change::None) change = Change::Moved;
    was = now;
  }
  if (i != size_) {
    size_ = static_cast<uint32_t>(i);
    if (far_) far_->resize(i > kNear ? i - kNear : 0);
    change = Change::Reparented;
  }
  return change;
}

btTransform ColliderRecord::WorldPose() const {
  if (object) return object->getWorldTransform();
  if (body && childIndex >= 0) return body->hot().ObjectPose() * local;
  return ShapeWorldPose(collider->transform(), shape.center);
}

PhysicsWorldImpl::PhysicsWorldImpl(Scene& s) : scene(s) {
  filter.impl = this;
  world.setGravity(ToBt(settings.gravity));
  // Only moving objects get their boxes refreshed each step; the sync refreshes the rest.
  world.setForceUpdateAllAabbs(false);
  world.getPairCache()->setOverlapFilterCallback(&filter);
  dispatcher.setNearCallback(&PassOverIdlePairs);
  triggerTests.Install(dispatcher, config);
  singleChildPairs.Install(dispatcher, config);
  world.getDispatchInfo().m_deterministicOverlappingPairs = true;
  world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  gCompoundChildShapePairCallback = &ChildShapesMeet;
  gCompoundCompoundChildShapePairCallback = &ChildShapesMeet;
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  for (auto& c : colliders) LeaveWorld(*c);
  for (auto& b : bodies) LeaveWorld(*b);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
  auto* w0 = o0 ? static_cast<ObjectOwner*>(o0->getUserPointer()) : nullptr;
  auto* w1 = o1 ? static_cast<ObjectOwner*>(o1->getUserPointer()) : nullptr;
  if (!w0 || !w1)
    return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
           (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
  return impl->MayMeet(*w0, *w1);
}

bool PhysicsWorldImpl::MayMeet(const ObjectOwner& a, const ObjectOwner& b) const {
  BodyRecord* ba = a.body ? a.body : a.collider ? a.collider->body : nullptr;
  BodyRecord* bb = b.body ? b.body : b.collider ? b.collider->body : nullptr;
  if (!(a.group & b.mask) || !(b.group & a.mask)) return false;
  bool trigger = (a.collider && a.collider->trigger) || (b.collider && b.collider->trigger);
  return MayReportContact(ba, bb, trigger);
}

void PhysicsWorldImpl::ReadSettings() {
  if (settingsLookup) {
    settingsLookup = false;
    settingsComponent.Reset();
    for (PhysicsSettings* s : scene.FindComponents<PhysicsSettings>())
      if (s->isActiveAndEnabled()) {
        settingsComponent = s;
        break;
      }
  }
  EffectiveSettings e;
  if (PhysicsSettings* s = settingsComponent.get()) {
    e.gravity = s->gravity;
    for (int i = 0; i < kLayerCount; ++i) e.rows[static_cast<size_t>(i)] = s->CollisionRow(i).bits;
    e.defaultQueryLayers = s->defaultQueryLayers;
    e.queriesHitTriggers = s->queriesHitTriggers;
  }
  if (e == settings) return;
  bool rowsChanged = e.rows != settings.rows;
  if (!SameBits(ToBt(e.gravity), ToBt(settings.gravity)))
    for (BodyHot& b : bodyHot)
      if (b.gravity == GravityHanded::On) b.gravity = GravityHanded::Unknown;
  settings = e;
  world.setGravity(ToBt(settings.gravity));
  if (!rowsChanged) return;
  // Pairs were admitted under the old matrix: every object enters the world again.
  for (auto& c : colliders)
    if (c->object) {
      c->owner.mask = settings.rows[static_cast<size_t>(c->layer)];
      LeaveWorld(*c);
      EnterWorld(*c);
    }
  for (BodyHot& b : bodyHot) b.shapeDirty = true;
}

bool PhysicsWorldImpl::HasBodyAbove(const SceneObject& o) {
  for (const SceneObject* p = o.parent(); p; p = p->parent())
    for (auto& comp : p->components())
      if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->record_) return true;
  return false;
}

BodyRecord* PhysicsWorldImpl::FindOwner(const Collider& c) const {
  if (dynamic_cast<const MeshCollider*>(&c)) return nullptr;  // level geometry stays static
  for (const SceneObject* o = &c.sceneObject(); o; o = o->parent())
    for (auto& comp : o->components())
      if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->record_) return rb->record_;
  return nullptr;
}

void PhysicsWorldImpl::Sync(bool stepFollows) {
  ReadSettings();
  for (BodyHot& b : bodyHot) SyncBody(b, stepFollows);
  for (size_t i = 0; i < colliders.size(); ++i) SyncCollider(*colliders[i], stepFollows);
  for (BodyHot& b : bodyHot)
    if (b.shapeDirty) RebuildBody(*b.record);
}

void PhysicsWorldImpl::SyncBody(BodyHot& b, bool stepFollows) {
  RigidBody& body = *b.body;
  btRigidBody& rb = *b.rb;
  if (body.isKinematic != b.kinematic) {
    b.kinematic = body.isKinematic;
    ridersStale = true;
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    b.shapeDirty = true;
  }
  float m = std::max(body.mass, 1e-4f);
  if (m != b.mass) {
    b.mass = m;
    b.shapeDirty = true;
  }
  if (body.drag != b.drag || body.angularDrag != b.angularDrag) {
    b.drag = body.drag;
    b.angularDrag = body.angularDrag;
    auto damping = [](float drag) { return static_cast<btScalar>(1.0 - std::exp(-std::max(drag, 0.0f))); };
    rb.setDamping(damping(body.drag), damping(body.angularDrag));
  }
  const int8_t freeze = static_cast<int8_t>(body.freezePositionX | body.freezePositionY << 1 | body.freezePositionZ << 2 |
                     body.freezeRotationX << 3 | body.freezeRotationY << 4 | body.freezeRotationZ << 5);
  if (freeze != b.freezeBits || b.spinSet) {
    b.spinSet = false;
    // A body that cannot turn and does not spin gets a zero turn from Bullet's gyroscopic
    // term, worked out at some cost every step (a fighter's upright capsule): the term is
    // left off for it, and on again once it may turn or is set spinning. Nothing else starts
    // such a body spinning: Bullet scales every push on its turn by the frozen axes' zeros.
    const bool turns = (freeze & 0b111000) != 0b111000 || !rb.getAngularVelocity().isZero();
    const int flags = rb.getFlags();
    rb.setFlags(turns ? flags | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                      : flags & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  }
  if (freeze != b.freezeBits) {
    b.freezeBits = freeze;
    rb.setLinearFactor(btVector3(body.freezePositionX ? 0 : 1, body.freezePositionY ? 0 : 1,
                                 body.freezePositionZ ? 0 : 1));
    rb.setAngularFactor(btVector3(body.freezeRotationX ? 0 : 1, body.freezeRotationY ? 0 : 1,
                                  body.freezeRotationZ ? 0 : 1));
  }
  if (!b.kinematic) SetGravity(b, body.useGravity);

  const TransformChainStamp::Change change = b.chain.Update(body.sceneObject());
  if (change == TransformChainStamp::Change::Reparented) b.bodyAbove = HasBodyAbove(body.sceneObject());
  if (change != TransformChainStamp::Change::None) {
    // Written by game code (or first seen): the transform wins over the simulation.
    const Transform& t = body.transform();
    btTransform pose = b.BulletPose(Pose(t.position(), t.rotation()));
    rb.setWorldTransform(pose);
    if (!b.kinematic) {
      rb.setInterpolationWorldTransform(pose);
      rb.activate(true);
    }
    if (b.inWorld && !(stepFollows && rb.isActive())) world.updateSingleAabb(&rb);
  }
}

void PhysicsWorldImpl::SetGravity(BodyHot& b, bool useGravity) {
  const GravityHanded wanted = useGravity ? GravityHanded::On : GravityHanded::Off;
  if (b.gravity == wanted) return;
  b.rb->setGravity(useGravity ? ToBt(settings.gravity) : btVector3(0, 0, 0));
  b.gravity = wanted;
}

void PhysicsWorldImpl::SyncCollider(ColliderRecord& c, bool stepFollows) {
  Collider& col = *c.collider;
  SceneObject& obj = col.sceneObject();
  const TransformChainStamp::Change change = c.chain.Update(obj);
  bool moved = !c.placed || change != TransformChainStamp::Change::None;
  BodyRecord* owner = c.body;
  // The owning body is the nearest one up the chain: only a new chain or a body joining or
  // leaving can change it, not a move. A body leaving unplaces its colliders; one joining
  // marks the colliders below it.
  if (!c.placed || change == TransformChainStamp::Change::Reparented || c.ownerStale)
    owner = FindOwner(col);
  c.ownerStale = false;
  if (moved) c.lossyScale = obj.transform().lossyScale();
  ColliderShape shape = col.Shape(c.lossyScale);
  bool trigger = col.isTrigger;
  int layer = obj.layer();
  if (!c.placed || owner != c.body || trigger != c.trigger || !(shape == c.shape) ||
      layer != c.layer) {
    Unplace(c);
    c.body = owner;
    c.trigger = trigger;
    c.shape = std::move(shape);
    c.layer = layer;
    BuildShape(c);
    Place(c);
    return;
  }
  if (c.object && c.body) {
    // A trigger volume of a body sleeps when its body does, so resting bodies cost nothing.
    const BodyHot& body = c.body->hot();
    bool awake = body.kinematic || !body.inWorld || body.rb->isActive();
    c.object->setActivationState(awake ? ACTIVE_TAG : ISLAND_SLEEPING);
  }
  if (!moved) return;
  if (c.isChild()) {
    // On the body's own object the collider cannot move against the body: its place in the
    // compound stands (a new center or scale is a new shape, placed again above).
    if (&obj == &c.body->body->sceneObject()) return;
    const Transform& bt = c.body->body->transform();
    btTransform local = Pose(bt.position(), bt.rotation()).inverse() *
                        ShapeWorldPose(obj.transform(), c.shape.center);
    if (!SamePose(local, c.local)) {
      c.local = local;
      c.body->hot().shapeDirty = true;
    }
  } else if (c.object) {
    if (!c.body) WakeAround(*c.object);
    btTransform pose = ShapeWorldPose(obj.transform(), c.shape.center);
    c.object->setWorldTransform(pose);
    c.object->setInterpolationWorldTransform(pose);
    if (!(stepFollows && c.object->isActive())) world.updateSingleAabb(c.object.get());
    if (!c.body) WakeAround(*c.object);
  }
}

void PhysicsWorldImpl::WakeAround(const btCollisionObject& o) {
  struct Wake : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
      auto* owner = obj ? static_cast<ObjectOwner*>(obj->getUserPointer()) : nullptr;
      if (owner && owner->body && !owner->body->hot().kinematic) owner->body->rb->activate(true);
      return true;
    }
  } wake;
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  btVector3 slop(0.05f, 0.05f, 0.05f);
  broadphase.aabbTest(lo - slop, hi + slop, wake);
}

void PhysicsWorldImpl::Place(ColliderRecord& c) {
  c.owner = {};
  c.owner.collider = &c;
  c.owner.group = 1u << c.layer;
  c.owner.mask = settings.rows[static_cast<size_t>(c.layer)];
  if (c.isChild()) {
    const Transform& bt = c.body->body->transform();
    c.local = Pose(bt.position(), bt.rotation()).inverse() *
              ShapeWorldPose(c.collider->transform(), c.shape.center);
    auto& list = c.body->children;
    list.insert(std::upper_bound(list.begin(), list.end(), &c,
                                 [](auto* a, auto* b) { return a->serial < b->serial; }),
                &c);
    c.placed = true;
    RebuildBody(*c.body);
    return;
  }
  c.object = std::make_unique<btCollisionObject>();
  c.object->setCollisionShape(c.btShape.get());
  int flags = c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c.object->setCollisionFlags(flags);
  // Static objects sleep: pairs where both sides sleep are not tested again, their last
  // contact stands. Volumes of bodies follow their body (see SyncCollider).
  c.object->forceActivationState(c.body ? ACTIVE_TAG : ISLAND_SLEEPING);
  c.object->setUserPointer(&c.owner);
  btTransform pose = ShapeWorldPose(c.collider->transform(), c.shape.center);
  c.object->setWorldTransform(pose);
  c.object->setInterpolationWorldTransform(pose);
  c.placed = true;
  if (IsRider(c)) ridersStale = true;
  EnterWorld(c);
}

void PhysicsWorldImpl::Unplace(ColliderRecord& c) {
  if (!c.placed) return;
  c.placed = false;
  if (c.object) {
    if (IsRider(c)) ridersStale = true;
    LeaveWorld(c);
    c.object.reset();
  } else if (c.body) {
    std::erase(c.body->children, &c);
    c.childIndex = -1;
    RebuildBody(*c.body);  // the compound must not keep the shape about to go
  }
}

void PhysicsWorldImpl::EnterWorld(ColliderRecord& c) {
  if (c.object && !c.object->getBroadphaseHandle())
    world.addCollisionObject(c.object.get(), AsFilter(c.owner.group), AsFilter(c.owner.mask));
}

void PhysicsWorldImpl::LeaveWorld(ColliderRecord& c) {
  if (!c.object || !c.object->getBroadphaseHandle()) return;
  if (!c.body) WakeAround(*c.object);  // whatever rested on it falls
  world.removeCollisionObject(c.object.get());
}

void PhysicsWorldImpl::EnterWorld(BodyRecord& b) {
  if (b.hot().inWorld) return;
  world.addRigidBody(b.rb.get(), AsFilter(b.owner.group), AsFilter(b.owner.mask));
  b.hot().inWorld = true;
}

void PhysicsWorldImpl::LeaveWorld(BodyRecord& b) {
  if (!b.hot().inWorld) return;
  world.removeRigidBody(b.rb.get());
  b.hot().inWorld = false;
}

void PhysicsWorldImpl::DropBody(BodyRecord& b) {
  const size_t at = b.index;
  bodies.erase(bodies.begin() + static_cast<std::ptrdiff_t>(at));
  bodyHot.erase(bodyHot.begin() + static_cast<std::ptrdiff_t>(at));
  for (size_t i = at; i < bodies.size(); ++i) bodies[i]->index = i;
}

void PhysicsWorldImpl::RebuildBody(BodyRecord& b) {
  ++bodyRebuilds;
  LeaveWorld(b);
  btRigidBody& rb = *b.rb;
  BodyHot& hot = b.hot();
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
  b.owner.group = 0;
  b.owner.mask = 0;
  float totalVolume = 0;
  btVector3 weighted(0, 0, 0);
  for (ColliderRecord* c : b.children) {
    totalVolume += ShapeVolume(c->shape);
    weighted += c->local.getOrigin() * ShapeVolume(c->shape);
  }
  hot.centerOfMass = totalVolume > 0 ? weighted / totalVolume : btVector3(0, 0, 0);
  for (size_t i = 0; i < b.children.size(); ++i) {
    ColliderRecord& c = *b.children[i];
    c.childIndex = static_cast<int>(i);
    compound->addChildShape(btTransform(c.local.getBasis(), c.local.getOrigin() - hot.centerOfMass),
                            c.btShape.get());
    b.owner.group |= 1u << c.layer;
    b.owner.mask |= settings.rows[static_cast<size_t>(c.layer)];
  }
  // The body frame moved with the centre of mass; the object stays where it is.
  const Transform& t = b.body->transform();
  btTransform pose = hot.BulletPose(Pose(t.position(), t.rotation()));
  rb.setWorldTransform(pose);
  rb.setInterpolationWorldTransform(pose);
  rb.setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(&b.empty)
                                          : compound.get());
  b.compound = std::move(compound);

  int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (hot.kinematic) {
    rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rb.setCollisionFlags(flags);
    // Each solid collider takes a share of the mass by volume; the inertia is summed about
    // the centre of mass (parallel axes), keeping the diagonal in the body's axes.
    btVector3 inertia(0, 0, 0);
    for (ColliderRecord* c : b.children) {
      float share = totalVolume > 0 ? ShapeVolume(c->shape) / totalVolume
                                    : 1.0f / static_cast<float>(b.children.size());
      btScalar m = hot.mass * share;
      btVector3 own;
      c->btShape->calculateLocalInertia(m, own);
      btMatrix3x3 r = c->local.getBasis();
      btVector3 d = c->local.getOrigin() - hot.centerOfMass;
      for (int k = 0; k < 3; ++k) {
        btScalar rotated = 0;
        for (int j = 0; j < 3; ++j) rotated += r[k][j] * r[k][j] * own[j];
        inertia[k] += rotated + m * (d.length2() - d[k] * d[k]);
      }
    }
    if (b.children.empty()) inertia = btVector3(0.4f, 0.4f, 0.4f) * hot.mass;
    rb.setMassProps(hot.mass, inertia);
    rb.forceActivationState(ACTIVE_TAG);
    // setMassProps reworked Bullet's gravity force: hand the acceleration over again.
    hot.gravity = GravityHanded::Unknown;
    SetGravity(hot, b.body->useGravity);
  }
  rb.updateInertiaTensor();
  hot.shapeDirty = false;
  // A body with no solid collider only carries trigger volumes (or falls, when dynamic).
  if (!b.children.empty() || !hot.kinematic) EnterWorld(b);
}

void PhysicsWorldImpl::Force(BodyRecord& b) {
  if (b.hot().forced) return;
  b.hot().forced = true;
  forced.push_back(&b);
}

void PhysicsWorldImpl::Unforce(BodyRecord& b) {
  if (!b.hot().forced) return;
  b.hot().forced = false;
  std::erase(forced, &b);
}

void PhysicsWorldImpl::ApplyForces(float dt) {
  // Each body's forces change only its own velocities, so the list's order is no matter.
  for (BodyRecord* b : forced) {
    BodyHot& hot = b->hot();
    hot.forced = false;
    ApplyForces(hot, dt);
  }
  forced.clear();
}

void PhysicsWorldImpl::FollowBodies() {
  if (ridersStale) {
    riders.clear();
    for (auto& c : colliders)
      if (IsRider(*c)) riders.push_back(c.get());
    ridersStale = false;
  }
  for (ColliderRecord* c : riders) SyncCollider(*c);
}

void PhysicsWorldImpl::ApplyForces(BodyHot& b, float dt) {
  RigidBody& body = *b.body;
  btRigidBody& rb = *b.rb;
  Vec3 dv = body.pendingForce_ * (dt / b.mass) + body.pendingAcceleration_ * dt +
            body.pendingImpulse_ / b.mass + body.pendingVelocityChange_;
  Vec3 torque = body.pendingTorque_ * dt + body.pendingAngularImpulse_;
  Vec3 dw = body.pendingAngularAcceleration_ * dt + body.pendingAngularVelocityChange_;
  body.pendingForce_ = body.pendingAcceleration_ = body.pendingImpulse_ =
      body.pendingVelocityChange_ = Vec3{};
  body.pendingTorque_ = body.pendingAngularImpulse_ = body.pendingAngularAcceleration_ =
      body.pendingAngularVelocityChange_ = Vec3{};
  if (b.kinematic) return;
  if (dv == Vec3{} && torque == Vec3{} && dw == Vec3{}) return;
  rb.updateInertiaTensor();
  btVector3 lin = ToBt(dv) * rb.getLinearFactor();
  btVector3 ang = (rb.getInvInertiaTensorWorld() * ToBt(torque) + ToBt(dw)) * rb.getAngularFactor();
  rb.setLinearVelocity(rb.getLinearVelocity() + lin);
  rb.setAngularVelocity(rb.getAngularVelocity() + ang);
  rb.activate(true);
}

void PhysicsWorldImpl::WriteBack() {
  std::vector<std::pair<int, BodyHot*>>& moved = writeBackScratch;
  moved.clear();
  for (BodyHot& b : bodyHot)
    if (b.inWorld && !b.kinematic && b.rb->isActive()) moved.emplace_back(b.chain.Depth(), &b);
  // Parents first, so a body under another body lands where the simulation put it; within a
  // depth in the bodies' order. Depths are a few small numbers: counted out into a second
  // list kept from step to step, with no sort and no memory from the heap.
  int shallowest = std::numeric_limits<int>::max(), deepest = 0;
  for (const auto& m : moved) {
    shallowest = std::min(shallowest, m.first);
    deepest = std::max(deepest, m.first);
  }
  if (!moved.empty() && shallowest != deepest) {
    std::vector<size_t>& next = writeBackDepthStarts;  // where each depth's next entry goes
    next.assign(static_cast<size_t>(deepest - shallowest) + 2, 0);
    for (const auto& m : moved) ++next[static_cast<size_t>(m.first - shallowest) + 1];
    for (size_t i = 1; i < next.size(); ++i) next[i] += next[i - 1];
    writeBackSorted.resize(moved.size());
    for (const auto& m : moved) writeBackSorted[next[static_cast<size_t>(m.first - shallowest)]++] = m;
    moved.swap(writeBackSorted);
  }
  for (auto [depth, b] : moved) {
    btTransform t = b->ObjectPose();
    b->body->transform().SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
  }
  // Our own writes are no game moves: the next sync must not read them back, nor walk the
  // compound's colliders again. Later game writes bump a version and still show.
  for (auto [depth, b] : moved) {
    const SceneObject& own = b->body->sceneObject();
    // Since the sync read the chain only the write-back wrote transforms: with no body above,
    // the body's own write is all that changed.
    if (b->bodyAbove) b->chain.Update(own);
    else b->chain.TakeOwnWrite(own.transform().version());
    for (ColliderRecord* c : b->record->children) {
      if (c->sceneObject == &own) c->chain = b->chain;
      else c->chain.Update(*c->sceneObject);
    }
  }
}

}  // namespace cb
