#pragma once
// Internal to engine/nav: turns a plan into tiles, taking every tile whose input hash is
// already known from earlier builds and building only the rest (on `threads` threads; the
// result does not depend on the count).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/tile_plan.h"

namespace cb::nav_detail {

// Tiles by input hash. Only tiles used by one of the last few builds are kept, so a chapter's
// worth of tiles stays while old chapters fall away.
class TileCache {
 public:
  // Tiles without bytes stand for "built, nothing walkable".
  const NavTile* Find(uint64_t hash) const;
  void Keep(const NavTile& tile, uint32_t build);
  // Forgets tiles no build since `oldestBuildKept` has used.
  void Trim(uint32_t oldestBuildKept);
  size_t size() const { return tiles_.size(); }

 private:
  struct Entry {
    NavTile tile;
    uint32_t lastUsed = 0;
  };
  std::map<uint64_t, Entry> tiles_;
};

struct TileSetResult {
  // One per planned tile, in plan order. A tile with no walkable polygon has no bytes: it is
  // kept in the cache too (so it is not rebuilt) but left out of navigation mesh data.
  std::vector<NavTile> tiles;
  int32_t builtCount = 0;
  int32_t reusedCount = 0;
  std::string error;  // first failure; the failed tile is left out
};

TileSetResult BuildTileSet(const BuildPlan& plan, const TileCache* cache, int threads);

}  // namespace cb::nav_detail
