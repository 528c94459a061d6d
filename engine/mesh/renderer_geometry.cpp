/*
 * Places a renderer's mesh in the world, as a box, a list of points or a list of triangles. The
 * triangles are built from the transformed points, with the winding corrected under a mirroring
 * transform.
 */
#include "engine/mesh/renderer_geometry.h"

#include "engine/core/transform.h"

namespace cb {

bool MirrorsWinding(const Transform& transform) {
  Vec3 s = transform.lossyScale();
  // Scale (-1, 1, 1) gives -1 and mirrors; (-1, -1, 1) gives 1, which is only a half turn.
  return s.x * s.y * s.z < 0.0f;
}

Bounds TransformBounds(const Bounds& local, const Transform& transform) {
  Bounds world;
  if (local.empty()) return world;
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of `corner` picks max over min on one axis: 5 (binary 101) is max x, min y, max z.
    Vec3 p{corner & 1 ? local.max.x : local.min.x, corner & 2 ? local.max.y : local.min.y,
           corner & 4 ? local.max.z : local.min.z};
    world.Encapsulate(transform.TransformPoint(p));
  }
  return world;
}

Bounds WorldBounds(const Renderer& renderer) {
  if (!renderer.mesh) return {};
  return TransformBounds(renderer.mesh->bounds, renderer.transform());
}

std::vector<Vec3> WorldPositions(const Renderer& renderer) {
  std::vector<Vec3> out;
  if (!renderer.mesh) return out;
  const Transform& t = renderer.transform();
  out.reserve(renderer.mesh->positions.size());
  for (Vec3 p : renderer.mesh->positions) out.push_back(t.TransformPoint(p));
  return out;
}

void AppendWorldTriangles(const Renderer& renderer, std::vector<Triangle>& out) {
  if (!renderer.mesh) return;
  const Mesh& mesh = *renderer.mesh;
  std::vector<Vec3> world = WorldPositions(renderer);
  bool mirrored = MirrorsWinding(renderer.transform());
  out.reserve(out.size() + mesh.triangleCount());
  // Leftover indices that make no whole triangle are skipped: 7 indices give two triangles.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    // at() throws on an index past the last position instead of reading beyond the array.
    Triangle tri{world.at(mesh.indices[i]), world.at(mesh.indices[i + 1]), world.at(mesh.indices[i + 2])};
    if (mirrored) std::swap(tri.b, tri.c);
    out.push_back(tri);
  }
}

std::vector<Triangle> WorldTriangles(const Renderer& renderer) {
  std::vector<Triangle> out;
  AppendWorldTriangles(renderer, out);
  return out;
}

}  // namespace cb
