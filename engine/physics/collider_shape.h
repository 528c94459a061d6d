#pragma once
// A collider's shape in plain numbers, at world scale, in the collider object's frame
// (rotation only; scale already applied). Physics rebuilds its own shape when this changes.
#include <memory>

#include "engine/math/vector.h"

namespace cb {

class Mesh;

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

struct ColliderShape {
  ShapeKind kind = ShapeKind::Box;
  Vec3 center;       // scaled offset from the object's origin, in the object's axes
  Vec3 halfExtents;  // Box
  float radius = 0;  // Sphere, Capsule
  float height = 0;  // Capsule, end to end (at least 2 * radius)
  int axis = 1;      // Capsule: 0 x, 1 y, 2 z
  std::shared_ptr<const Mesh> mesh;  // Mesh
  Vec3 meshScale{1, 1, 1};           // Mesh: the object's world scale, applied per vertex

  bool operator==(const ColliderShape&) const = default;
};

}  // namespace cb
