#include "engine/math/smooth_damp.h"

#include <cmath>

// Each operation is written out in a fixed order, and the library is built with
// -ffp-contract=off so no compiler fuses them into multiply-adds: every platform gets the same
// bits, which keeps headless runs reproducible (the tests compare exact values).

namespace cb {
namespace {

struct Step {
  float omega;
  float k;  // 1 / (1 + x + 0.48 x^2 + 0.235 x^3), a Taylor fit of exp(-x)
};

Step MakeStep(float smoothTime, float deltaTime) {
  float t = smoothTime > 0.0001f ? smoothTime : 0.0001f;  // also catches NaN
  float omega = 2.0f / t;
  float x = omega * deltaTime;
  return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

// Longest distance the value may still be from the target this step.
float MaxGap(float maxSpeed, float smoothTime) {
  float t = smoothTime > 0.0001f ? smoothTime : 0.0001f;
  return (maxSpeed > 0.0f ? maxSpeed : 0.0f) * t;
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  Step s = MakeStep(smoothTime, deltaTime);
  float maxGap = MaxGap(maxSpeed, smoothTime);
  float gap = current - target;
  gap = gap > maxGap ? maxGap : (gap < -maxGap ? -maxGap : gap);
  float movedTarget = current - gap;
  float tmp = (velocity + s.omega * gap) * deltaTime;
  velocity = (velocity - s.omega * tmp) * s.k;
  float result = movedTarget + (gap + tmp) * s.k;
  if ((target - current) * (result - target) > 0.0f) {
    result = target;
    velocity = 0.0f;
  }
  return result;
}

namespace {

// The vector forms share one body: the gap is clamped by its length, not per axis.
template <typename V>
V SmoothDampVector(V current, V target, V& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  Step s = MakeStep(smoothTime, deltaTime);
  float maxGap = MaxGap(maxSpeed, smoothTime);
  V gap = current - target;
  float sqr = gap.SqrLength();
  if (sqr > maxGap * maxGap) gap = gap * (maxGap / std::sqrt(sqr));
  V movedTarget = current - gap;
  V tmp = (velocity + gap * s.omega) * deltaTime;
  velocity = (velocity - tmp * s.omega) * s.k;
  V result = movedTarget + (gap + tmp) * s.k;
  if (Dot(target - current, result - target) > 0.0f) {
    result = target;
    velocity = {};
  }
  return result;
}

}  // namespace

Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  return SmoothDampVector(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  return SmoothDampVector(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

}  // namespace cb
