#pragma once
// Internal to engine/nav: the first half of a build. The box is cut into a grid of tiles;
// every input triangle is listed under each tile whose area (plus the border Recast needs to
// see walls next to the tile) it overlaps, and each tile gets a hash of exactly what it will be
// built from. Two tiles with the same hash give the same Detour tile, so a rebuild can take
// the old one.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/mesh/bounds.h"
#include "engine/nav/nav_build_settings.h"
#include "engine/nav/nav_build_source.h"

namespace cb::nav_detail {

struct TileJob {
  int32_t x = 0, z = 0;
  // The box Recast voxelises: the tile widened by the border, y from its triangles.
  float bmin[3] = {}, bmax[3] = {};
  std::vector<uint32_t> triangles;  // indices into BuildPlan::corners / areas, in input order
  uint64_t inputHash = 0;
};

struct BuildPlan {
  NavBuildSettings settings;
  Bounds bounds;
  Vec3 origin;
  float tileWorldSize = 0;
  int32_t borderCells = 0;
  std::vector<float> corners;   // nine floats per triangle
  std::vector<uint8_t> areas;   // Recast area id per triangle (0: not walkable)
  std::vector<TileJob> tiles;   // only tiles some triangle reaches, ordered by z, then x
  std::string error;            // set when nothing could be planned
};

BuildPlan PlanBuild(const NavBuildSettings& settings, const std::vector<NavBuildSource>& sources,
                    const Bounds& bounds);

// The Recast area id of area index i; 0 is Recast's "not walkable", so indices start at 1.
inline uint8_t RecastAreaOf(int32_t areaIndex) { return static_cast<uint8_t>(areaIndex + 1); }
inline int32_t AreaIndexOf(uint8_t recastArea) { return static_cast<int32_t>(recastArea) - 1; }
// Detour polygon flags: one bit per area, so an area mask is a flag filter.
inline uint16_t FlagsOfArea(int32_t areaIndex) { return static_cast<uint16_t>(1u << areaIndex); }

}  // namespace cb::nav_detail
