#pragma once
// A static triangle-mesh collider for level geometry, built from a mesh asset's positions
// and indices at the object's world pose and scale. It collides with the solid shapes of
// dynamic bodies and answers queries; it has no inside, so as a trigger volume it only
// reports shapes that touch its surface. A mesh collider under a rigid body stays static
// (it never joins the body): moving meshes need primitive colliders.
#include "engine/core/asset.h"
#include "engine/mesh/mesh.h"
#include "engine/physics/collider.h"

namespace cb {

class MeshCollider : public Collider {
  CB_COMPONENT(MeshCollider, Collider)
 public:
  AssetRef<Mesh> mesh;
  ColliderShape Shape(Vec3 lossyScale) const override;
};

}  // namespace cb
