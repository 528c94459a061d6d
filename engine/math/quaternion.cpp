#include "engine/math/quaternion.h"

#include <cmath>

#include "engine/math/scalar.h"

namespace cb {
namespace {
constexpr double kDegToRadD = 0.017453292519943295;
constexpr double kRadToDegD = 57.29577951308232;

// sin and cos of an angle in degrees, exact at multiples of 90 so quarter and half turns give
// quaternions with exact zeros (a half turn about y maps +z to exactly -z).
void SinCosDegrees(double deg, double& s, double& c) {
  deg = std::remainder(deg, 360.0);  // exact, in [-180, 180]
  if (deg == 0) { s = 0; c = 1; return; }
  if (deg == 90) { s = 1; c = 0; return; }
  if (deg == -90) { s = -1; c = 0; return; }
  if (deg == 180 || deg == -180) { s = 0; c = -1; return; }
  s = std::sin(deg * kDegToRadD);
  c = std::cos(deg * kDegToRadD);
}

// An angle in radians as degrees in [0, 360); -0 comes out as +0.
float WrappedDegrees(double radians) {
  float d = static_cast<float>(std::fmod(radians * kRadToDegD, 360.0));
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;  // a tiny negative angle rounds up to 360
  return d + 0.0f;
}
}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  if (n.SqrLength() == 0.0f) return Identity();
  double s, c;
  SinCosDegrees(0.5 * double(degrees), s, c);
  return {float(n.x * s), float(n.y * s), float(n.z * s), float(c)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // Applied to a vector: z first, then x, then y.
  return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) *
         AngleAxis(zDeg, Vec3::Forward());
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() == 0.0f) return Identity();
  Vec3 r = Cross(up, f).Normalized();
  // Forward parallel to up (or a zero up) leaves the roll open: take the smallest turn that
  // brings +z onto forward, so looking straight up or down is a pure pitch with right = +x.
  if (r.SqrLength() == 0.0f) return FromToRotation(Vec3::Forward(), f);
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
  // Worked in double: near-opposite directions have a tiny cross product whose float rounding
  // would tilt the axis visibly.
  double ax = from.x, ay = from.y, az = from.z, bx = to.x, by = to.y, bz = to.z;
  double la = std::sqrt(ax * ax + ay * ay + az * az), lb = std::sqrt(bx * bx + by * by + bz * bz);
  if (la < 1e-5 || lb < 1e-5) return Identity();
  ax /= la, ay /= la, az /= la, bx /= lb, by /= lb, bz /= lb;
  double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
  double d = ax * bx + ay * by + az * bz;
  if (d < 0 && cx * cx + cy * cy + cz * cz < 1e-24) {
    // Opposite directions: any axis perpendicular to `from` gives a shortest arc. Take the one
    // perpendicular to +x as well (to +y when from lies along x), so +z -> -z is a half turn
    // about the vertical.
    Vec3 a{float(ax), float(ay), float(az)};
    Vec3 axis = Cross(Vec3::Right(), a);
    if (axis.SqrLength() < 1e-6f) axis = Cross(Vec3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  double w = 1.0 + d, n = std::sqrt(cx * cx + cy * cy + cz * cz + w * w);
  return {float(cx / n), float(cy / n), float(cz / n), float(w / n)};
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz, so R12 = -sin(x), R02 = sin(y)cos(x),
  // R22 = cos(y)cos(x), R10 = cos(x)sin(z), R11 = cos(x)cos(z). Worked in double so that
  // rotations near straight up or down still round-trip to well under a thousandth of a degree.
  double len = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
  if (len < 1e-12) return {};
  double qx = x / len, qy = y / len, qz = z / len, qw = w / len;
  double r02 = 2 * (qx * qz + qw * qy), r22 = 1 - 2 * (qx * qx + qy * qy);
  double r10 = 2 * (qx * qy + qw * qz), r11 = 1 - 2 * (qx * qx + qz * qz);
  double sinX = 2 * (qw * qx - qy * qz);
  double cosX = std::hypot(r02, r22);
  double ex = std::atan2(sinX, cosX), ey, ez;
  if (cosX > 1e-6) {
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  } else {
    // Gimbal lock: pitch is +-90 and only y - z (or y + z) is defined; put it all into y.
    // R00 = cos(y -+ z), R20 = -sin(y -+ z) once z is taken as 0. The error is below cos(x).
    double r00 = 1 - 2 * (qy * qy + qz * qz), r20 = 2 * (qx * qz - qw * qy);
    ey = std::atan2(-r20, r00);
    ez = 0;
  }
  return {WrappedDegrees(ex), WrappedDegrees(ey), WrappedDegrees(ez)};
}

float Angle(Quat a, Quat b) {
  // From atan2 on the relative rotation: acos of the dot product would round small turns to
  // steps of about 0.04 degrees.
  Quat r = a.Normalized().Inverse() * b.Normalized();
  double v = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
  return static_cast<float>(2.0 * std::atan2(v, std::fabs(double(r.w))) * kRadToDegD);
}

}  // namespace cb
