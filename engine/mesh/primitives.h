#pragma once
// Generated meshes for blockouts, colliders and placeholder art. Every primitive is centred
// on the origin, uses the winding of mesh.h, carries unit normals and UVs (no colours), and
// has no degenerate triangles. Default sizes, as the asset library registers them:
//
//   builtin:box       1 x 1 x 1 cube
//   builtin:plane     1 x 1 square in the xz plane (y = 0), facing +y
//   builtin:sphere    diameter 1 (radius 0.5)
//   builtin:capsule   upright along y, radius 0.5, total height 2 (caps included): the shape
//                     of a standing fighter's collider; its base is at y = -1
//   builtin:cylinder  upright along y, radius 0.5, height 2, flat capped ends
//
// Scale the object to resize them. Segment counts below 3 (rings below 2, cap rings below 1)
// are raised to that minimum; a capsule shorter than its diameter is made a sphere.
#include <memory>

#include "engine/math/vector.h"
#include "engine/mesh/mesh.h"

namespace cb {

std::shared_ptr<Mesh> MakeBox(Vec3 size = {1, 1, 1});
std::shared_ptr<Mesh> MakePlane(Vec2 size = {1, 1}, int segmentsX = 1, int segmentsZ = 1);
// `segments` around the y axis, `rings` from pole to pole.
std::shared_ptr<Mesh> MakeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
// `capRings` rings in each half-sphere cap, from pole to equator.
std::shared_ptr<Mesh> MakeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                  int capRings = 8);
std::shared_ptr<Mesh> MakeCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);

// The generated mesh named by a "builtin:<name>" asset path at its default size, or nullptr
// when the name is not one of the primitives above.
std::shared_ptr<Mesh> MakeBuiltinMesh(const std::string& path);

}  // namespace cb
