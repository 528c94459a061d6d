#pragma once
// Tolerant comparisons of math values for tests, with messages that show both sides.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quaternion.h"

namespace cb::test {

inline ::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tol = 1e-5f) {
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
      std::fabs(actual.z - expected.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                       << ") is not within " << tol << " of (" << expected.x
                                       << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation (q and -q count as equal), within `degrees`. Worked out here rather than with
// Angle(Quat, Quat) so that the tests of Angle do not lean on Angle.
inline ::testing::AssertionResult SameRotation(Quat actual, Quat expected, double degrees = 1e-3) {
  double dot = double(actual.x) * expected.x + double(actual.y) * expected.y +
               double(actual.z) * expected.z + double(actual.w) * expected.w;
  double na = double(actual.x) * actual.x + double(actual.y) * actual.y +
              double(actual.z) * actual.z + double(actual.w) * actual.w;
  double nb = double(expected.x) * expected.x + double(expected.y) * expected.y +
              double(expected.z) * expected.z + double(expected.w) * expected.w;
  double c = std::fmin(std::fabs(dot) / std::sqrt(na * nb), 1.0);
  double angle = 2 * std::acos(c) * 57.29577951308232;
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                       << ", " << actual.w << ") is " << angle
                                       << " degrees away from (" << expected.x << ", "
                                       << expected.y << ", " << expected.z << ", " << expected.w
                                       << ")";
}

}  // namespace cb::test
