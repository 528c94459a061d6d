#include "engine/physics/collider.h"

#include "engine/core/scene.h"
#include "engine/physics/contact_receiver.h"
#include "engine/physics/internal/world.h"

namespace cb {

void Collider::Describe(TypeBuilder<Collider>& t) {
  CB_FIELD(t, isTrigger);
  CB_FIELD(t, center);
}

Collider::~Collider() {
  // Scene teardown runs no OnDisable; the world is still there (services go last).
  if (PhysicsWorld* w = scene().FindService<PhysicsWorld>()) {
    if (record_) w->Remove(*this, false);
    // Exits wait for the end of the frame, which comes before memory is freed; one queued
    // after that (a collider destroyed late in a frame) is dropped rather than left pointing
    // at freed memory.
    w->impl().ForgetPending(*this);
  }
}

RigidBody* Collider::attachedRigidBody() const {
  return record_ && record_->body ? record_->body->body : nullptr;
}

void Collider::OnEnable() { scene().Service<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
  if (PhysicsWorld* w = scene().FindService<PhysicsWorld>()) w->Remove(*this, true);
}

SceneObject& Collision::sceneObject() const { return collider->sceneObject(); }

}  // namespace cb
