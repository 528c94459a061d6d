#pragma once
// Where a new particle starts and which way it flies, in the effect's local frame.
#include "engine/core/random.h"
#include "engine/fx/particle_effect.h"

namespace cb {

struct EmitterSample {
  Vec3 position;
  Vec3 direction;  // unit length
};

// Draws from `random` in a fixed order so that a seeded run repeats exactly.
EmitterSample SampleEmitter(EmitterShape shape, float radius, float coneAngleDeg, Random& random);

}  // namespace cb
