#pragma once
// A rigid body: the solid colliders on its object and on descendants without a nearer body of
// their own move as one compound body. Dynamic bodies are moved by the physics world and
// their poses written back to the transform after each step; kinematic ones follow their
// transform and push dynamic bodies out of the way. A transform written by game code
// (teleport, reparenting, scale) is taken into the physics world before the next step.
//
// The centre of mass is the volume-weighted centre of the solid colliders (the object's
// origin when there are none); each collider takes a share of the mass by its volume and the
// inertia is summed about that centre. Velocities are those of the centre of mass.
#include "engine/core/component.h"

namespace cb {

struct BodyRecord;

// How AddForce and AddTorque treat their vector.
enum class ForceMode {
  Force,           // continuous force (default): divided by mass, scaled by the physics step
  Acceleration,    // scaled by the physics step, mass ignored
  Impulse,         // divided by mass, applied whole
  VelocityChange,  // applied whole, mass ignored
};
const EnumInfo& EnumInfoOf(ForceMode);

class RigidBody : public Component {
  CB_COMPONENT(RigidBody, Component)
 public:
  float mass = 1.0f;          // kilograms; values below 1e-4 are taken as 1e-4
  float drag = 0.0f;          // velocity decays as exp(-drag * seconds)
  float angularDrag = 0.05f;  // same for the angular velocity
  bool useGravity = true;
  bool isKinematic = false;   // may be switched at run time
  bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
  bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;

  ~RigidBody() override;

  // World units per second and radians per second (world axes).
  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 w);

  // Forces and torques are gathered and applied at the start of the next physics step;
  // kinematic and inactive bodies ignore them. Relative ones are in the object's own axes.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  BodyRecord* record_ = nullptr;
  // Gathered since the last step, in world axes: force-like (divided by mass) and
  // velocity-like parts, each already split into per-step and whole.
  Vec3 pendingForce_, pendingAcceleration_, pendingImpulse_, pendingVelocityChange_;
  Vec3 pendingTorque_, pendingAngularAcceleration_, pendingAngularImpulse_,
      pendingAngularVelocityChange_;
  // Velocities a body keeps while it is outside the physics world.
  Vec3 velocity_, angularVelocity_;
};

}  // namespace cb
