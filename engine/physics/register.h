#pragma once
// What engine/physics adds to the app's registries.
namespace cb {

class TypeRegistry;

// BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, RigidBody, PhysicsSettings.
void RegisterPhysicsTypes(TypeRegistry& types);

}  // namespace cb
