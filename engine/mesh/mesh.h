#pragma once
// A triangle mesh as plain data: what the renderer draws, what physics builds triangle-mesh
// colliders from and what navigation building walks. No GL state lives here.
//
// Winding: the face normal Cross(b - a, c - a) of a triangle (a, b, c) points out of the
// front face; seen from the front, the corners run clockwise (the world is left-handed).
// Attributes other than positions are optional: each list is either empty or holds exactly
// one entry per position.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/mesh/bounds.h"

namespace cb {

struct Triangle {
  Vec3 a, b, c;
  // Cross(b - a, c - a): outward for a front face; its length is twice the area.
  Vec3 Normal() const { return Cross(b - a, c - a); }
};

class Mesh : public Asset {
 public:
  static constexpr const char* kAssetType = "mesh";

  std::vector<Vec3> positions;
  std::vector<Vec3> normals;   // unit length
  std::vector<Vec2> uvs;       // texture coordinates, (0, 0) at the image's bottom-left
  std::vector<Color> colors;   // multiplied with the material colour
  std::vector<uint32_t> indices;  // three per triangle
  // Local-space box around every position; kept current by RecalculateBounds().
  Bounds bounds;

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
  Triangle triangle(size_t i) const {
    return {positions[indices[3 * i]], positions[indices[3 * i + 1]], positions[indices[3 * i + 2]]};
  }

  void RecalculateBounds();
  // Smooth normals: each vertex gets the area-weighted sum of its triangles' face normals.
  // Vertices shared by faces at hard edges are smoothed across them; split vertices where
  // a sharp edge is wanted (or use a flat-shaded material).
  void RecalculateNormals();

  // What is wrong with this mesh, or an empty string when it is sound: attribute counts,
  // an index count that is not a multiple of 3, an index out of range, a position that is
  // not a finite number.
  std::string Problem() const;
  // Throws AssetError "<name>: <problem>" when Problem() finds one.
  void Validate(const std::string& name) const;
};

}  // namespace cb
