#include "engine/physics/collider.h"

#include "engine/core/scene.h"
#include "engine/physics/contact_receiver.h"
#include "engine/physics/internal/world.h"

namespace cb {

void Collider::Describe(TypeBuilder<Collider>& t) {
  t.Field("isTrigger", &Collider::isTrigger);
  t.Field("center", &Collider::center);
}

Collider::~Collider() {
  // Scene teardown runs no OnDisable; the world is still there (services go last).
  if (record_)
    if (PhysicsWorld* w = scene().FindService<PhysicsWorld>()) w->Remove(*this, false);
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
