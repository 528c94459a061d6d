#pragma once
// Single-precision helpers for game logic: clamping, blending, stepping and angles in degrees.
#include <cmath>

namespace cb {

constexpr float kPi = 3.14159265358979323846f;
// Degrees to radians as the float 0.0174532924; some game rules depend on that exact value.
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

// Blend from a to b; t is clamped to [0, 1] so a large `speed * dt` never overshoots.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) {
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

// Steps from current towards target by at most maxDelta, landing exactly on the target.
// A negative maxDelta steps away from the target.
constexpr float MoveTowards(float current, float target, float maxDelta) {
  float gap = target - current;
  if ((gap < 0 ? -gap : gap) <= maxDelta) return target;
  return current + (gap < 0 ? -maxDelta : maxDelta);
}

// Equal within a relative tolerance of 1e-6, or an absolute one near zero (8 float epsilons).
inline bool Approximately(float a, float b) {
  float scale = std::fmax(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) < std::fmax(1e-6f * scale, 8 * 1.1920929e-7f);
}

// t wrapped into [0, length) for a positive length.
inline float Repeat(float t, float length) {
  float r = std::fmod(t, length);  // exact, with the sign of t
  if (r < 0) r += length;
  return r >= length ? 0.0f : r;   // -tiny + length can round up to length
}

// Shortest signed turn in degrees from `current` to `target`, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}

}  // namespace cb
