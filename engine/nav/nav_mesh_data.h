#pragma once
// Built navigation mesh data: the walkable surface of one box of the world for one agent type,
// as Detour tiles. Data is a value the game owns and may keep; it is only in use while added
// to the NavigationSystem (which makes an instance of it). Tiles are immutable and shared
// between data built from the same input, which is how rebuilds reuse unchanged tiles.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/asset.h"
#include "engine/math/vector.h"
#include "engine/mesh/bounds.h"
#include "engine/nav/nav_build_settings.h"

namespace cb {

struct NavTile {
  int32_t x = 0, z = 0;        // tile coordinates from the data's origin, along x and z
  uint64_t inputHash = 0;      // hash of everything the tile was built from
  int32_t polygonCount = 0;
  // Detour tile data (the bytes dtNavMesh::addTile takes); never empty.
  std::shared_ptr<const std::vector<uint8_t>> bytes;
};

class NavMeshData : public Asset {
 public:
  static constexpr const char* kAssetType = "navmesh";

  NavBuildSettings settings;  // copied whole at build time
  Bounds bounds;              // the world box it was built in
  Vec3 origin;                // corner of tile (0, 0): the box's minimum
  float tileWorldSize = 0;    // tile edge in world units
  std::vector<NavTile> tiles; // ordered by z, then x; tiles with no polygons are left out
  // Bumped by every build or update that changed the data in place.
  uint32_t version = 0;

  int32_t agentTypeID() const { return settings.agentTypeID; }
  int32_t polygonCount() const;
};

}  // namespace cb
