#pragma once
// An axis-aligned box given by its two corners. A box that holds nothing has min > max, so
// growing it by the first point gives a box of that point alone.
#include <algorithm>
#include <limits>

#include "engine/math/vector.h"

namespace cb {

struct Bounds {
  Vec3 min{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
           std::numeric_limits<float>::infinity()};
  Vec3 max{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
           -std::numeric_limits<float>::infinity()};

  constexpr Bounds() = default;
  constexpr Bounds(Vec3 min_, Vec3 max_) : min(min_), max(max_) {}

  // True until a point has been added.
  constexpr bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
  constexpr Vec3 center() const { return (min + max) * 0.5f; }
  constexpr Vec3 size() const { return max - min; }
  constexpr Vec3 extents() const { return (max - min) * 0.5f; }

  void Encapsulate(Vec3 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
  void Encapsulate(const Bounds& b) {
    if (b.empty()) return;
    Encapsulate(b.min);
    Encapsulate(b.max);
  }
  constexpr bool Contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
           p.z <= max.z;
  }
  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace cb
