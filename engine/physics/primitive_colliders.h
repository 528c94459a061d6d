#pragma once
// Box, sphere and capsule colliders. Sizes are in the object's local units: the object's
// world scale stretches a box per axis; a sphere takes the largest scale axis; a capsule's
// height follows its own axis and its radius the larger of the other two.
#include "engine/physics/collider.h"

namespace cb {

class BoxCollider : public Collider {
  CB_COMPONENT(BoxCollider, Collider)
 public:
  Vec3 size{1, 1, 1};  // full edge lengths
  ColliderShape Shape(Vec3 lossyScale) const override;
};

class SphereCollider : public Collider {
  CB_COMPONENT(SphereCollider, Collider)
 public:
  float radius = 0.5f;
  ColliderShape Shape(Vec3 lossyScale) const override;
};

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };
const EnumInfo& EnumInfoOf(CapsuleAxis);

class CapsuleCollider : public Collider {
  CB_COMPONENT(CapsuleCollider, Collider)
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included; never less than 2 * radius
  CapsuleAxis axis = CapsuleAxis::Y;
  ColliderShape Shape(Vec3 lossyScale) const override;
};

}  // namespace cb
