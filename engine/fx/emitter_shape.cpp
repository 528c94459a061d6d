#include "engine/fx/emitter_shape.h"

#include <cmath>

#include "engine/math/scalar.h"

namespace cb {
namespace {

// A uniformly spread unit vector: z in [-1, 1] and an angle around it.
Vec3 RandomDirection(Random& random) {
  float z = random.Range(-1.0f, 1.0f);
  float phi = random.Range(0.0f, 2 * kPi);
  float r = std::sqrt(std::fmax(0.0f, 1 - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

EmitterSample SampleEmitter(EmitterShape shape, float radius, float coneAngleDeg, Random& random) {
  switch (shape) {
    case EmitterShape::Sphere:
    case EmitterShape::Hemisphere: {
      Vec3 dir = RandomDirection(random);
      if (shape == EmitterShape::Hemisphere) dir.y = std::fabs(dir.y);
      // The cube root spreads starts evenly through the ball rather than bunching at its centre.
      float r = radius * std::cbrt(random.Value());
      return {dir * r, dir};
    }
    case EmitterShape::Cone: {
      float phi = random.Range(0.0f, 2 * kPi);
      float r = radius * std::sqrt(random.Value());
      // Uniform over the cap of directions within the cone's half-angle.
      float cosMax = std::cos(coneAngleDeg * kPi / 180.0f);
      float cosT = random.Range(cosMax, 1.0f);
      float sinT = std::sqrt(std::fmax(0.0f, 1 - cosT * cosT));
      float psi = random.Range(0.0f, 2 * kPi);
      Vec3 dir{sinT * std::cos(psi), sinT * std::sin(psi), cosT};
      return {{r * std::cos(phi), r * std::sin(phi), 0}, dir};
    }
  }
  return {{}, Vec3::Forward()};
}

}  // namespace cb
