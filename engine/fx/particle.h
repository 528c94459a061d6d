#pragma once
// One live particle, as the simulation keeps it and the renderer reads it.
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace cb {

struct Particle {
  // In the effect's simulation space: world coordinates, or the effect object's local frame.
  Vec3 position;
  Vec3 velocity;
  float age = 0;       // seconds since emission
  float lifetime = 1;  // seconds it lives
  float startSize = 0.1f;
  Color startColor;
  // Current values, updated every step from the start values and the effect's end multipliers.
  float size = 0.1f;
  Color color;
};

}  // namespace cb
