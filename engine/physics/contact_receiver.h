#pragma once
// Contact callbacks. A component that wants trigger or collision events also derives from
// ContactReceiver; the physics world calls it when it sits on a collider's scene object or on
// the scene object of the rigid body that collider belongs to.
//
// Events are collected during a physics step and delivered right after it, ordered by the
// pair of colliders (the one enabled first leads). Only active and enabled components get
// them. Handlers may destroy, deactivate or switch colliders; see PhysicsWorld for what that
// does to the events still to come.
#include "engine/math/vector.h"

namespace cb {

class Collider;
class RigidBody;
class SceneObject;

struct Collision {
  Collider* collider = nullptr;    // the other collider
  RigidBody* rigidBody = nullptr;  // the body the other collider belongs to, if any
  Vec3 point;                      // world contact point
  Vec3 normal;                     // unit, from the other collider towards the receiver's
  SceneObject& sceneObject() const;  // the other collider's scene object
};

class ContactReceiver {
 public:
  virtual ~ContactReceiver() = default;
  // A trigger pair: either of the two colliders may be the trigger volume.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}  // every physics step while inside
  virtual void OnTriggerExit(Collider& /*other*/) {}
  // Two solid colliders began touching; at least one belongs to a dynamic body.
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
};

}  // namespace cb
