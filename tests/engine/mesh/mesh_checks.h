#pragma once
// Shape checks shared by the mesh tests.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/mesh/mesh.h"

namespace cb::testing {

inline void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// In a closed surface with consistent winding every directed edge p->q is met by exactly one
// q->p. Positions are compared on a fine grid so that seam and pole copies count as one.
// Returns the number of directed edges without their opposite.
inline int UnmatchedEdges(const Mesh& mesh) {
  using Key = std::tuple<long, long, long>;
  auto key = [](Vec3 p) {
    return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
  };
  std::map<std::pair<Key, Key>, int> edges;
  for (size_t t = 0; t < mesh.triangleCount(); ++t) {
    Triangle tri = mesh.triangle(t);
    Key k[3] = {key(tri.a), key(tri.b), key(tri.c)};
    for (int e = 0; e < 3; ++e) ++edges[{k[e], k[(e + 1) % 3]}];
  }
  int unmatched = 0;
  for (const auto& [edge, count] : edges) {
    auto back = edges.find({edge.second, edge.first});
    int opposite = back == edges.end() ? 0 : back->second;
    if (count != 1 || opposite != 1) ++unmatched;
  }
  return unmatched;
}

}  // namespace cb::testing
