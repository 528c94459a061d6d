#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>

namespace cb {
namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  if (n.SqrLength() == 0.0f) return Identity();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // Applied to a vector: z first, then x, then y.
  return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) *
         AngleAxis(zDeg, Vec3::Forward());
}

Quat Quat::Normalized() const {
  float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len < 1e-12f) return Identity();
  return {x / len, y / len, z / len, w / len};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() == 0.0f) return Identity();
  Vec3 r = Cross(up, f).Normalized();
  if (r.SqrLength() == 0.0f) {
    // Forward is parallel to up: any right axis perpendicular to forward will do; keep it stable.
    r = Cross(std::fabs(f.y) < 0.99f ? Vec3::Up() : Vec3::Forward(), f).Normalized();
  }
  Vec3 u = Cross(f, r);
  // Rotation matrix with columns r, u, f -> quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.Normalized(), b = to.Normalized();
  if (a.SqrLength() == 0.0f || b.SqrLength() == 0.0f) return Identity();
  float d = Dot(a, b);
  if (d < -0.999999f) {
    Vec3 axis = Cross(Vec3::Right(), a);
    if (axis.SqrLength() < 1e-6f) axis = Cross(Vec3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Cross(a, b);
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz. Row 1 column 2 of R is -sin(x).
  Quat q = Normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sinX) > 0.99999f) {
    // Gimbal lock: put all of the remaining turn into y.
    ex = std::asin(sinX);
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    ez = 0.0f;
  } else {
    ex = std::asin(sinX);
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

Quat NlerpUnclamped(Quat a, Quat b, float t) {
  // Take the shorter arc: q and -q are the same rotation.
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
         a.w + (b.w - a.w) * t};
  return r.Normalized();
}

Quat Nlerp(Quat a, Quat b, float t) { return NlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }

float Angle(Quat a, Quat b) {
  float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  return 2.0f * std::acos(d) * kRadToDeg;
}

}  // namespace cb
