#pragma once
// Small navigation scenes built in code: flat ground, box obstacles, and helpers that build
// and add a mesh from what the scene renders.
#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/mesh/primitives.h"
#include "engine/mesh/renderer.h"
#include "engine/nav/navigation_system.h"

namespace cb::test {

// A box-shaped scenery object: centre, full size.
inline SceneObject& AddBlock(Scene& scene, Vec3 center, Vec3 size, const char* name = "Block") {
  SceneObject& o = scene.CreateObject(name);
  o.transform().SetPosition(center);
  o.transform().SetLocalScale(size);
  o.AddComponent<MeshRenderer>().mesh = AssetRef<Mesh>(MakeBox());
  return o;
}

// A ground slab whose top face is at y = 0.
inline SceneObject& AddGround(Scene& scene, Vec3 center, float sizeX, float sizeZ) {
  return AddBlock(scene, {center.x, -0.5f, center.z}, {sizeX, 1.0f, sizeZ}, "Ground");
}

inline Bounds BoxAround(Vec3 center, Vec3 size) {
  return Bounds(center - size * 0.5f, center + size * 0.5f);
}

inline std::vector<NavBuildSource> Sources(Scene& scene, const Bounds& box,
                                           LayerMask layers = LayerMask::All()) {
  std::vector<NavBuildSource> out;
  scene.Service<NavigationSystem>().CollectSources(box, layers, 0, {}, out);
  return out;
}

inline std::shared_ptr<NavMeshData> Build(Scene& scene, const Bounds& box,
                                          LayerMask layers = LayerMask::All()) {
  NavigationSystem& nav = scene.Service<NavigationSystem>();
  return nav.BuildNavMeshData(nav.GetSettingsByID(0), Sources(scene, box, layers), box);
}

// Tiles equal in place, content and bytes: the same polygons, vertices and links.
inline bool SameTiles(const NavMeshData& a, const NavMeshData& b) {
  if (a.tiles.size() != b.tiles.size()) return false;
  for (size_t i = 0; i < a.tiles.size(); ++i) {
    const NavTile &x = a.tiles[i], &y = b.tiles[i];
    if (x.x != y.x || x.z != y.z || x.polygonCount != y.polygonCount || *x.bytes != *y.bytes)
      return false;
  }
  return true;
}

constexpr float kFrame = 1.0f / 60.0f;

inline void RunFrames(Scene& scene, int frames) {
  for (int i = 0; i < frames; ++i) scene.RunFrame(kFrame);
}

}  // namespace cb::test
