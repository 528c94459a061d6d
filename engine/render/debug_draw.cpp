/*
 * Breaks debug shapes down into single line segments, which gather in one list until Clear empties
 * it.
 */
#include "engine/render/debug_draw.h"

#include <cmath>

#include "engine/math/scalar.h"

namespace cb {

void DebugDraw::Line(Vec3 from, Vec3 to, Color color) { lines_.push_back({from, to, color}); }

void DebugDraw::Ray(Vec3 origin, Vec3 direction, Color color) { Line(origin, origin + direction, color); }

void DebugDraw::WireSphere(Vec3 center, float radius, Color color, int segments) {
  // Fewer than three segments enclose nothing, so 0 or a negative count draws triangles.
  if (segments < 3) segments = 3;
  // Each pair of axes spans one circle's plane; at 24 segments a sphere adds 72 lines.
  const Vec3 axes[3][2] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}}};
  for (const auto& plane : axes) {
    const Vec3 start = center + plane[0] * radius;
    Vec3 previous = start;
    for (int i = 1; i <= segments; ++i) {
      float a = 2 * kPi * i / segments;
      // The last segment ends exactly where the first began, rounding aside.
      Vec3 next = i == segments ? start : center + (plane[0] * std::cos(a) + plane[1] * std::sin(a)) * radius;
      Line(previous, next, color);
      previous = next;
    }
  }
}

}  // namespace cb
