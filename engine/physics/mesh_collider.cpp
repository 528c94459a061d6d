/*
 * Passes the mesh on shared and the scale unapplied, so only the centre is scaled here.
 */
#include "engine/physics/mesh_collider.h"

namespace cb {

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) { CB_FIELD(t, mesh); }

ColliderShape MeshCollider::Shape(Vec3 s) const {
  ColliderShape shape;
  shape.kind = ShapeKind::Mesh;
  shape.center = Scale(s, center);
  shape.mesh = mesh.shared();
  shape.meshScale = s;
  return shape;
}

}  // namespace cb
