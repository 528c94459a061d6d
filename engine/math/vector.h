#pragma once
// Plain single-precision vectors in the world frame: y up, +z forward, +x right.
#include <cmath>

namespace cb {

struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vec2 Zero() { return {0, 0}; }

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vec2&) const = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  // A vector of length 1e-5 or less normalises to zero rather than to NaNs.
  Vec2 Normalized() const {
    float len = Length();
    return len > 1e-5f ? *this / len : Vec2{};
  }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Down() { return {0, -1, 0}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Left() { return {-1, 0, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Back() { return {0, 0, -1}; }

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;

  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  // A vector of length 1e-5 or less normalises to zero rather than to NaNs.
  Vec3 Normalized() const {
    float len = Length();
    return len > 1e-5f ? *this / len : Vec3{};
  }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// In this left-handed frame Cross(Right, Up) is Forward.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Component-wise product (scales).
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// Undoes Scale. A zero scale flattens an axis; dividing by it keeps the value rather than
// making infinities.
constexpr Vec3 DivideSafe(Vec3 v, Vec3 s) {
  return {s.x != 0.0f ? v.x / s.x : v.x, s.y != 0.0f ? v.y / s.y : v.y, s.z != 0.0f ? v.z / s.z : v.z};
}
constexpr Vec3 Min(Vec3 a, Vec3 b) {
  return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
constexpr Vec3 Max(Vec3 a, Vec3 b) {
  return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}
inline float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }

// Linear blends; t is clamped to [0, 1] like every Lerp in engine/math.
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return a + (b - a) * t;
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return a + (b - a) * t;
}
constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// The vector shortened to maxLength when it is longer; direction kept.
inline Vec2 ClampMagnitude(Vec2 v, float maxLength) {
  float sqr = v.SqrLength();
  return sqr > maxLength * maxLength ? v * (maxLength / std::sqrt(sqr)) : v;
}
inline Vec3 ClampMagnitude(Vec3 v, float maxLength) {
  float sqr = v.SqrLength();
  return sqr > maxLength * maxLength ? v * (maxLength / std::sqrt(sqr)) : v;
}

// Steps from current towards target by at most maxDistance (world units), landing exactly on
// the target once it is within reach. A negative maxDistance steps away from the target.
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
  Vec3 gap = target - current;
  float dist = gap.Length();
  if (dist <= maxDistance || dist == 0.0f) return target;
  return current + gap * (maxDistance / dist);
}

// Unsigned angle between two directions in degrees, 0..180 (0 when either is zero). Worked out
// in double from atan2, so small angles stay accurate and right angles and opposite
// directions come out as exactly 90 and 180, which strict cone tests rely on.
inline float Angle(Vec3 from, Vec3 to) {
  double ax = from.x, ay = from.y, az = from.z, bx = to.x, by = to.y, bz = to.z;
  if ((ax * ax + ay * ay + az * az) * (bx * bx + by * by + bz * bz) < 1e-30) return 0.0f;
  double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
  double cross = std::sqrt(cx * cx + cy * cy + cz * cz);
  double dot = ax * bx + ay * by + az * bz;
  return static_cast<float>(std::atan2(cross, dot) * 57.29577951308232);
}

}  // namespace cb
