#pragma once
// The base of every collider. A collider follows its scene object's transform (scale
// included) and belongs to the nearest active rigid body on its own object or an ancestor;
// without one it is static. The enabled flag is the component's; `isTrigger` may be switched
// at run time (solid <-> trigger volume) and takes effect at the next physics step.
#include "engine/core/component.h"
#include "engine/physics/collider_shape.h"

namespace cb {

class RigidBody;
struct ColliderRecord;

class Collider : public Component {
  CB_COMPONENT(Collider, Component)
 public:
  bool isTrigger = false;
  Vec3 center;  // local offset of the shape from the object's origin (scaled with it)

  ~Collider() override;
  // The rigid body this collider moves with, as of the last physics update; nullptr when
  // static or not in the physics world.
  RigidBody* attachedRigidBody() const;
  // The shape at the given world scale of the collider's object.
  virtual ColliderShape Shape(Vec3 lossyScale) const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  ColliderRecord* record_ = nullptr;
  uint64_t serial_ = 0;  // given on first entry into the physics world, kept after
};

}  // namespace cb
