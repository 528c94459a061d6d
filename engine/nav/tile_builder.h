#pragma once
// Internal to engine/nav: the second half of a build. One tile of a plan through Recast
// (voxels, regions, polygons, detail) into Detour tile data. Reads only the plan, so tiles can
// be built on any thread and in any order with the same bytes as a result.
#include <optional>
#include <string>

#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/tile_plan.h"

namespace cb::nav_detail {

struct TileResult {
  std::optional<NavTile> tile;  // empty when the tile has no walkable polygon
  std::string error;            // set when Recast or Detour failed
};

TileResult BuildTile(const BuildPlan& plan, const TileJob& job);

}  // namespace cb::nav_detail
