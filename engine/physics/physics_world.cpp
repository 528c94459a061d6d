#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/physics/internal/world.h"

namespace cb {

PhysicsWorld::PhysicsWorld(Scene& scene)
    : SceneService(scene), impl_(std::make_unique<PhysicsWorldImpl>(scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Add(Collider& c) {
  PhysicsWorldImpl& w = *impl_;
  if (c.record_) return;
  auto rec = std::make_unique<ColliderRecord>();
  rec->collider = &c;
  rec->sceneObject = &c.sceneObject();
  rec->world = &w;
  if (c.serial_ == 0) c.serial_ = w.nextSerial++;
  rec->serial = c.serial_;
  c.record_ = rec.get();
  w.collidersByLayer.Added(*rec, scene().layerChanges());
  w.colliders.push_back(std::move(rec));
  // Placed at once, so queries and the next step see it even before any sync.
  w.SyncCollider(*c.record_);
}

void PhysicsWorld::Remove(Collider& c, bool reportExits) {
  PhysicsWorldImpl& w = *impl_;
  ColliderRecord* rec = c.record_;
  if (!rec) return;
  w.EndPairsOf(*rec, reportExits);
  w.Unplace(*rec);
  c.record_ = nullptr;
  w.collidersByLayer.Removed(*rec, scene().layerChanges());
  std::erase_if(w.colliders, [rec](const auto& p) { return p.get() == rec; });
}

void PhysicsWorld::Add(RigidBody& b) {
  PhysicsWorldImpl& w = *impl_;
  if (b.record_) return;
  auto rec = std::make_unique<BodyRecord>();
  rec->body = &b;
  rec->world = &w;
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &rec->empty);
  rec->rb = std::make_unique<btRigidBody>(info);
  // Gravity is set per body from useGravity and the settings, never by Bullet on entry.
  rec->rb->setFlags(rec->rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rec->owner.body = rec.get();
  rec->rb->setUserPointer(&rec->owner);
  rec->rb->setLinearVelocity(ToBt(b.velocity_));
  rec->rb->setAngularVelocity(ToBt(b.angularVelocity_));
  b.record_ = rec.get();
  BodyRecord& r = *rec;
  r.index = w.bodies.size();
  BodyHot& hot = w.bodyHot.emplace_back();
  hot.record = &r;
  hot.body = &b;
  hot.rb = r.rb.get();
  hot.kinematic = b.isKinematic;
  w.bodies.push_back(std::move(rec));
  // Forces gathered before the body last left the world still apply.
  w.Force(r);
  w.SyncBody(r.hot());
  // Bullet works out a kinematic body's velocity from its last pose: start it at rest.
  r.rb->setInterpolationWorldTransform(r.rb->getWorldTransform());
  for (BodyHot& other : w.bodyHot)
    if (other.record != &r && other.body->sceneObject().IsChildOf(b.sceneObject())) other.bodyAbove = true;
  // Colliders below look for their owner again; the nearest body wins.
  for (auto& c : w.colliders)
    if (c->collider->sceneObject().IsChildOf(b.sceneObject())) {
      c->ownerStale = true;
      w.SyncCollider(*c);
    }
  w.RebuildBody(r);
}

void PhysicsWorld::Remove(RigidBody& b, bool reportExits) {
  PhysicsWorldImpl& w = *impl_;
  BodyRecord* rec = b.record_;
  if (!rec) return;
  b.velocity_ = FromBt(rec->rb->getLinearVelocity());
  b.angularVelocity_ = FromBt(rec->rb->getAngularVelocity());
  // Its colliders become static (or join a body further up) at once.
  std::vector<ColliderRecord*> owned;
  for (auto& c : w.colliders)
    if (c->body == rec) owned.push_back(c.get());
  for (ColliderRecord* c : owned) {
    w.EndPairsOf(*c, reportExits);
    w.Unplace(*c);
    c->body = nullptr;
  }
  if (rec->hot().inWorld && reportExits) w.WakeAround(*rec->rb);
  w.Unforce(*rec);
  w.LeaveWorld(*rec);
  b.record_ = nullptr;
  w.DropBody(*rec);
  // At scene teardown the colliders go next, and their ancestors may be gone already.
  if (!reportExits) return;
  for (ColliderRecord* c : owned) w.SyncCollider(*c);
  for (BodyHot& other : w.bodyHot)
    if (other.shapeDirty) w.RebuildBody(*other.record);
}

void PhysicsWorld::FixedStep(float dt) {
  PhysicsWorldImpl& w = *impl_;
  if (dt <= 0) return;
  // Bullet takes no step at all for a time step it counts as zero; then the sync must
  // refresh every box itself.
  w.Sync(!btFuzzyZero(dt));
  w.ApplyForces(dt);
  // One Bullet step of exactly dt: the scene already runs a fixed-step clock.
  w.dispatcher.step = ++w.steps;
  w.world.stepSimulation(dt, 0, dt);
  w.dispatcher.step = 0;
  w.WriteBack();
  // Volumes riding on dynamic bodies follow them now, so queries before the next step
  // find them where their bodies are.
  w.FollowBodies();
  w.CollectContacts();
}

void PhysicsWorld::FrameEnd() { impl_->FlushExits(); }

void PhysicsWorld::ReportCounts(std::vector<std::pair<std::string, size_t>>& out) const {
  out.emplace_back("colliders", impl_->colliders.size());
  out.emplace_back("bodies", impl_->bodies.size());
  out.emplace_back("body rebuilds", impl_->bodyRebuilds);
  out.emplace_back("pairs passed over", impl_->dispatcher.passedOver);
  out.emplace_back("trigger overlap tests", impl_->triggerTests.tests);
  out.emplace_back("one-child pair tests", impl_->singleChildPairs.runs);
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(false); }

}  // namespace cb
