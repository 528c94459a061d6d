#pragma once
// Unit quaternions for rotations in the left-handed, y-up world frame.
// A positive angle about +y turns +z (forward) towards +x (right).
#include <cmath>
#include <type_traits>

#include "engine/math/scalar.h"
#include "engine/math/vector.h"

namespace cb {

#if defined(__clang__)
// Products of rotations and rotated vectors in four-lane vectors: the transform walks up a
// parent chain and the animation's bone writes do one or two per link. Every lane does the
// scalar formula's own multiplications and additions in its order (a - b as a + (-b), which
// IEEE arithmetic gives to the bit), so the results are the scalar ones exactly; constant
// evaluation takes the scalar formula.
#define CB_QUAT_LANES 1
namespace detail {
using Lanes4 = float __attribute__((ext_vector_type(4)));
// The fourth lane is carried along as zero and dropped.
inline Lanes4 CrossLanes(Lanes4 a, Lanes4 b) { return a.yzxw * b.zxyw - a.zxyw * b.yzxw; }
}  // namespace detail
#endif

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;  // in this order and nothing else: products copy all four at once

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat Identity() { return {0, 0, 0, 1}; }

  // Rotation of `degrees` about `axis` (the axis need not be unit length; a zero axis gives the
  // identity). Quarter and half turns have exact zero components.
  static Quat AngleAxis(float degrees, Vec3 axis);
  // Euler angles in degrees, applied z first, then x, then y (roll, pitch, yaw).
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
  // The rotation whose forward (+z) is `forward` and whose up lies towards `up`.
  // A zero forward gives the identity. A forward parallel to up (or a zero up) gives the
  // smallest turn from +z onto forward: straight up or down is a pure pitch, right stays +x.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  // The rotation taking direction `from` to direction `to` by the shortest arc (lengths do not
  // matter; a zero vector gives the identity). For opposite directions it is a half turn about
  // an axis perpendicular to `from` and +x (to `from` and +y when `from` lies along x).
  static Quat FromToRotation(Vec3 from, Vec3 to);

  // Euler angles in degrees, each in [0, 360), that Euler() turns back into this rotation.
  // x comes out in [0, 90] or [270, 360). Pitched straight up or down, roll is reported as 0 and
  // the whole turn about the vertical as y.
  Vec3 EulerAngles() const;
  // Inline: the animation mix and every rotation write normalise, several thousand times a
  // frame.
  Quat Normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f) return Identity();
    return {x / len, y / len, z / len, w / len};
  }
  constexpr Quat Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only

  constexpr Quat operator*(Quat q) const {
#ifdef CB_QUAT_LANES
    if (!std::is_constant_evaluated()) {
      using detail::Lanes4;
      // Copied in whole: built from the members, the lanes come out of scattered loads and
      // shuffles.
      Lanes4 a, b;
      __builtin_memcpy(&a, this, sizeof a);
      __builtin_memcpy(&b, &q, sizeof b);
      const Lanes4 minusA = -a;
      // Lane by lane: w q + (x, y, z, -x) (qw, qw, qw, qx) + (y, z, x, -y) (qz, qx, qy, qy)
      //               - (z, x, y, z) (qy, qz, qx, qz)
      const Lanes4 r = ((a.wwww * b + __builtin_shufflevector(a, minusA, 0, 1, 2, 4) * b.wwwx) +
                        __builtin_shufflevector(a, minusA, 1, 2, 0, 5) * b.zxyy) -
                       a.zxyz * b.yzxz;
      Quat product;
      __builtin_memcpy(&product, &r, sizeof product);
      return product;
    }
#endif
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  constexpr Vec3 operator*(Vec3 v) const {
    // v + 2w(u x v) + 2u x (u x v), with u the vector part.
#ifdef CB_QUAT_LANES
    if (!std::is_constant_evaluated()) {
      using detail::Lanes4;
      const Lanes4 u{x, y, z, 0}, p{v.x, v.y, v.z, 0};
      const Lanes4 t = detail::CrossLanes(u, p) * 2.0f;
      const Lanes4 r = (p + t * w) + detail::CrossLanes(u, t);
      return {r.x, r.y, r.z};
    }
#endif
    Vec3 u{x, y, z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
  }
  constexpr bool operator==(const Quat&) const = default;

  Vec3 Forward() const { return *this * Vec3::Forward(); }
  Vec3 Right() const { return *this * Vec3::Right(); }
  Vec3 Up() const { return *this * Vec3::Up(); }
};

constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// Same as Nlerp without clamping t.
inline Quat NlerpUnclamped(Quat a, Quat b, float t) {
  // Take the shorter arc: q and -q are the same rotation.
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  return r.Normalized();
}
// Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
inline Quat Nlerp(Quat a, Quat b, float t) { return NlerpUnclamped(a, b, Clamp01(t)); }
// Angle between two rotations in degrees, 0..180 (q and -q are the same rotation).
float Angle(Quat a, Quat b);

}  // namespace cb
