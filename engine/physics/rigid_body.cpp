/*
 * Connects the component to its Bullet body, which exists only while record_ is set, between the
 * world's Add and Remove. Velocities go straight to Bullet, while forces are summed in the pending
 * vectors until the next step applies them.
 */
#include "engine/physics/rigid_body.h"

#include "engine/core/scene.h"
#include "engine/physics/internal/world.h"

namespace cb {

const EnumInfo& EnumInfoOf(ForceMode) {
  static const EnumInfo info{
      "ForceMode", {{"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3}}};
  return info;
}

void RigidBody::Describe(TypeBuilder<RigidBody>& t) {
  CB_FIELD(t, mass);
  CB_FIELD(t, drag);
  CB_FIELD(t, angularDrag);
  CB_FIELD(t, useGravity);
  CB_FIELD(t, isKinematic);
  CB_FIELD(t, freezePositionX);
  CB_FIELD(t, freezePositionY);
  CB_FIELD(t, freezePositionZ);
  CB_FIELD(t, freezeRotationX);
  CB_FIELD(t, freezeRotationY);
  CB_FIELD(t, freezeRotationZ);
}

RigidBody::~RigidBody() {
  // Passing false skips exit events and the search for new owners of the colliders, whose
  // ancestors may already be gone.
  if (record_)
    if (PhysicsWorld* w = scene().FindService<PhysicsWorld>()) w->Remove(*this, false);
}

void RigidBody::OnEnable() { scene().Service<PhysicsWorld>().Add(*this); }

void RigidBody::OnDisable() {
  if (PhysicsWorld* w = scene().FindService<PhysicsWorld>()) w->Remove(*this);
}

Vec3 RigidBody::velocity() const {
  // Outside the world velocity_ answers: Remove copies Bullet's last value into it, and Add starts
  // the new Bullet body from it.
  return record_ ? FromBt(record_->rb->getLinearVelocity()) : velocity_;
}

void RigidBody::SetVelocity(Vec3 v) {
  velocity_ = v;
  if (record_ && !record_->hot().kinematic) {
    record_->rb->setLinearVelocity(ToBt(v));
    // Bullet does not move a sleeping body, so without waking it the new velocity would have no
    // effect.
    record_->rb->activate(true);
  }
}

Vec3 RigidBody::angularVelocity() const {
  return record_ ? FromBt(record_->rb->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(Vec3 w) {
  angularVelocity_ = w;
  if (record_) record_->hot().spinSet = true;
  if (record_ && !record_->hot().kinematic) {
    record_->rb->setAngularVelocity(ToBt(w));
    record_->rb->activate(true);
  }
}

void RigidBody::AddForce(Vec3 f, ForceMode mode) {
  // Tests the public flag, not the world's copy, so a switch to kinematic stops the gathering at
  // once.
  if (!record_ || isKinematic) return;
  // One sum per mode, because mass and time step come in only when the forces are applied.
  switch (mode) {
    case ForceMode::Force: pendingForce_ += f; break;
    case ForceMode::Acceleration: pendingAcceleration_ += f; break;
    case ForceMode::Impulse: pendingImpulse_ += f; break;
    case ForceMode::VelocityChange: pendingVelocityChange_ += f; break;
  }
  // Add makes this same call, for forces still pending from before the body last left the world.
  record_->world->Force(*record_);
}

void RigidBody::AddRelativeForce(Vec3 f, ForceMode mode) {
  // Rotated at the time of the call: turning the object afterwards does not redirect the push.
  AddForce(transform().rotation() * f, mode);
}

void RigidBody::AddTorque(Vec3 t, ForceMode mode) {
  if (!record_ || isKinematic) return;
  switch (mode) {
    case ForceMode::Force: pendingTorque_ += t; break;
    case ForceMode::Acceleration: pendingAngularAcceleration_ += t; break;
    case ForceMode::Impulse: pendingAngularImpulse_ += t; break;
    case ForceMode::VelocityChange: pendingAngularVelocityChange_ += t; break;
  }
  record_->world->Force(*record_);
}

void RigidBody::AddRelativeTorque(Vec3 t, ForceMode mode) {
  AddTorque(transform().rotation() * t, mode);
}

}  // namespace cb
