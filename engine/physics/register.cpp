/*
 * Hands the physics component types to the registry it is given; a new physics component needs its
 * own Add call here to be registered.
 */
#include "engine/physics/register.h"

#include "engine/core/reflection.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"

namespace cb {

void RegisterPhysicsTypes(TypeRegistry& types) {
  types.Add<BoxCollider>();
  types.Add<SphereCollider>();
  types.Add<CapsuleCollider>();
  types.Add<MeshCollider>();
  types.Add<RigidBody>();
  types.Add<PhysicsSettings>();
}

}  // namespace cb
