/*
 * Derives a mesh's bounds from its positions and its smooth normals from positions and indices;
 * neither follows later edits until it is recalculated. Problem() reports the first fault it
 * meets, and Validate() throws that text as an AssetError.
 */
#include "engine/mesh/mesh.h"

#include <cmath>

namespace cb {
namespace {
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(Color c) {
  return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

// An empty list passes, since the attribute is optional. Three normals on four positions are
// refused before any value is looked at.
template <class V>
std::string CheckAttribute(const char* what, const std::vector<V>& list, size_t vertices) {
  if (!list.empty() && list.size() != vertices)
    return std::to_string(list.size()) + " " + what + " for " + std::to_string(vertices) +
           " positions (give one per position, or none)";
  for (size_t i = 0; i < list.size(); ++i)
    if (!Finite(list[i])) return std::string(what) + " " + std::to_string(i) + " is not a finite number";
  return {};
}
}  // namespace

void Mesh::RecalculateBounds() {
  // Start from the empty box, or points since moved or removed would still stretch it. A mesh
  // without positions keeps empty bounds.
  bounds = Bounds{};
  for (Vec3 p : positions) bounds.Encapsulate(p);
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vec3{});
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    uint32_t i = indices[t], j = indices[t + 1], k = indices[t + 2];
    // Nothing has validated the indices at this point, so a triangle pointing past the positions
    // is skipped rather than read.
    if (i >= positions.size() || j >= positions.size() || k >= positions.size()) continue;
    // Left unnormalised so that larger faces weigh more: a triangle of area 2 adds a vector of
    // length 4, one of area 0.5 a vector of length 1.
    Vec3 n = Cross(positions[j] - positions[i], positions[k] - positions[i]);
    normals[i] += n;
    normals[j] += n;
    normals[k] += n;
  }
  for (Vec3& n : normals) n = n.Normalized();
}

std::string Mesh::Problem() const {
  const size_t n = positions.size();
  for (size_t i = 0; i < n; ++i)
    if (!Finite(positions[i])) return "position " + std::to_string(i) + " is not a finite number";
  if (auto p = CheckAttribute("normals", normals, n); !p.empty()) return p;
  if (auto p = CheckAttribute("uvs", uvs, n); !p.empty()) return p;
  if (auto p = CheckAttribute("colours", colors, n); !p.empty()) return p;
  if (indices.size() % 3 != 0)
    return std::to_string(indices.size()) + " indices is not a whole number of triangles (3 each)";
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] >= n)
      return "triangle " + std::to_string(i / 3) + " uses vertex " + std::to_string(indices[i]) +
             " but the mesh has " + (n ? std::to_string(n) + " vertices (0.." + std::to_string(n - 1) + ")"
                                        : std::string("no vertices"));
  return {};
}

void Mesh::Validate(const std::string& name) const {
  if (std::string p = Problem(); !p.empty()) throw AssetError(name + ": " + p);
}

}  // namespace cb
