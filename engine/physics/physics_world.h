#pragma once
// The physics world of a scene, on Bullet (kept out of this header).
//
// Each physics step (FixedStep, after every component's FixedUpdate): transforms, layers,
// trigger flags, shapes and kinematic flags written by game code are taken in; gathered forces
// are applied; the world steps; dynamic poses are written back to their transforms; then the
// contact events of the step are delivered.
//
// Contact rules:
// - A trigger pair (either collider a trigger) needs a rigid body on at least one side
//   (kinematic counts). It reports Enter when the two begin to overlap, Stay at every
//   following step while they do, Exit at the first step they no longer do.
// - A collision pair (both solid) needs a dynamic body on at least one side; it reports Enter
//   once when they begin touching.
// - Colliders of one rigid body never meet. The layer matrix of PhysicsSettings decides
//   which layers meet; a layer change takes effect at the next step.
// - Switching a collider between solid and trigger ends its pairs of the old kind (trigger
//   pairs with Exit) and begins new ones of the new kind.
// - A collider that leaves the world while inside a volume (disabled, its object deactivated
//   or destroyed, also from inside a handler) stays no longer: its pairs end at once, and
//   every pair that had reported Enter reports Exit in the same frame (after the current
//   event, or at the end of the frame when it left outside a step). Exit reaches only
//   receivers that are still active and enabled, so a destroyed collider's own components
//   hear nothing while the other side does; `other` may then be a destroyed collider, whose
//   memory lasts until the end of the frame. Events of the step still to come that name a
//   collider which has left are dropped. Enabled again, it begins afresh with Enter. (A
//   collider destroyed after this world's FrameEnd, by a later service, is freed before the
//   next delivery: its exits are dropped.)
//
// Queries see shapes and poses as of the last step (or the last SyncTransforms) plus every
// collider enabled since; layers and trigger flags they read as they are now, so a fighter
// moved to another layer drops out of a query at once.
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/service.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"

namespace cb {

class Collider;
class RigidBody;
struct PhysicsWorldImpl;

enum class QueryTriggers {
  UseSettings,  // PhysicsSettings::queriesHitTriggers (true unless set)
  Collide,
  Ignore,
};

struct RaycastHit {
  Collider* collider = nullptr;  // valid until the end of the frame
  Vec3 point;
  Vec3 normal;  // unit, facing the ray's origin side
  float distance = 0;
};

class PhysicsWorld : public SceneService {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  void FixedStep(float dt) override;
  void FrameEnd() override;
  // "colliders" and "bodies" (rigid bodies) in the world, and "body rebuilds": how often a
  // body's compound was built anew (a new shape, layer or collider), since the world began.
  void ReportCounts(std::vector<std::pair<std::string, size_t>>& out) const override;

  // The first collider hit along the ray within maxDistance, on a layer of `mask`. A ray that
  // starts inside a shape does not hit that shape. A zero direction hits nothing.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                    QueryTriggers triggers = QueryTriggers::UseSettings);
  // Same on the scene's default query layers.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction,
                                    float maxDistance = std::numeric_limits<float>::infinity());
  // Every collider on a layer of `mask` that touches or lies inside the sphere, in the order
  // the colliders first entered the physics world (creation order for a loaded scene).
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask = LayerMask::All(),
                                       QueryTriggers triggers = QueryTriggers::UseSettings);
  // Takes game-written transforms and collider or body settings in now, for queries that
  // must see this frame's changes.
  void SyncTransforms();

  // Colliders and bodies join and leave through their OnEnable and OnDisable.
  void Add(Collider& c);
  void Remove(Collider& c, bool reportExits = true);
  void Add(RigidBody& b);
  void Remove(RigidBody& b, bool reportExits = true);

  PhysicsWorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace cb
