#pragma once
// The geometry a navigation mesh is built from: world-space triangles with an area index.
// NavigationSystem::CollectSources gathers them from the rendered meshes of a scene; tests
// and tools may also fill them by hand.
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"

namespace cb {

// Area indices 0..15. Polygons built from a source carry its area; queries and agents choose
// areas with a 32-bit mask whose bit i is area i (-1: every area).
constexpr int kNavAreaCount = 16;
constexpr int32_t kNavAllAreas = -1;

struct NavBuildSource {
  // Triangle corners in world space, three per triangle, front faces (walkable floors) up:
  // the winding of engine/mesh, Cross(b - a, c - a) pointing out of the front.
  std::vector<Vec3> triangles;
  int32_t area = 0;
  // The object the geometry came from, for debugging tools; not read by the builder.
  Ref<SceneObject> owner;

  size_t triangleCount() const { return triangles.size() / 3; }
};

// Changes what one object, and everything below it, contributes to a build.
struct NavBuildMarkup {
  Ref<SceneObject> root;
  bool ignoreFromBuild = false;
  bool overrideArea = false;
  int32_t area = 0;
};

}  // namespace cb
