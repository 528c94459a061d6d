/*
 * Fills a plan's tiles from a cache of earlier results and builds the rest in parallel. Lookups
 * run first on the calling thread, workers then build the misses, and the merge starts after they
 * have joined. BuildTileSet only reads the cache; storing results with Keep and dropping old ones
 * with Trim is left to the caller.
 */
#include "engine/nav/tile_set_builder.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

#include "engine/nav/tile_builder.h"
#include "engine/platform/background_task.h"

namespace cb::nav_detail {

const NavTile* TileCache::Find(uint64_t hash) const {
  auto it = tiles_.find(hash);
  return it == tiles_.end() ? nullptr : &it->second.tile;
}

void TileCache::Keep(const NavTile& tile, uint32_t build) {
  Entry& e = tiles_[tile.inputHash];
  e.tile = tile;
  // The maximum stops a Keep with an older build number from making the entry look older than its
  // last use.
  e.lastUsed = std::max(e.lastUsed, build);
}

void TileCache::Trim(uint32_t oldestBuildKept) {
  for (auto it = tiles_.begin(); it != tiles_.end();)
    it = it->second.lastUsed < oldestBuildKept ? tiles_.erase(it) : std::next(it);
}

TileSetResult BuildTileSet(const BuildPlan& plan, const TileCache* cache, int threads) {
  const size_t n = plan.tiles.size();
  std::vector<std::optional<NavTile>> found(n);
  std::vector<size_t> missing;
  for (size_t i = 0; i < n; ++i) {
    const NavTile* hit = cache ? cache->Find(plan.tiles[i].inputHash) : nullptr;
    // Position is already part of the hash; comparing it again turns away a hash collision with a
    // tile elsewhere in the grid.
    if (hit && hit->x == plan.tiles[i].x && hit->z == plan.tiles[i].z)
      found[i] = *hit;
    else
      missing.push_back(i);
  }

  std::vector<TileResult> built(missing.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    // Each increment of next hands out a different k, so no two threads write the same element of
    // built and no lock is needed.
    for (size_t k = next++; k < missing.size(); k = next++)
      built[k] = BuildTile(plan, plan.tiles[missing[k]]);
  };
  const int workers = std::clamp<int>(WorkerThreadLimit(threads), 1, static_cast<int>(std::max<size_t>(1, missing.size())));
  if (workers == 1) {
    work();
  } else {
    std::vector<std::thread> pool;
    for (int i = 0; i < workers; ++i) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
  }

  TileSetResult result;
  result.tiles.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (found[i]) {
      result.tiles.push_back(std::move(*found[i]));
      ++result.reusedCount;
    } else {
      result.tiles.emplace_back();
    }
  }
  for (size_t k = 0; k < missing.size(); ++k) {
    TileResult& r = built[k];
    // This loop runs in plan order, so the error reported does not depend on which thread failed
    // first.
    if (!r.error.empty() && result.error.empty()) result.error = r.error;
    NavTile& slot = result.tiles[missing[k]];
    if (r.tile) {
      slot = std::move(*r.tile);
    } else {
      slot.x = plan.tiles[missing[k]].x;
      slot.z = plan.tiles[missing[k]].z;
      slot.inputHash = plan.tiles[missing[k]].inputHash;
    }
    // A failed tile stays out of the cache's way: its hash is cleared so it is built again.
    if (!r.error.empty()) slot.inputHash = 0;
    ++result.builtCount;
  }
  return result;
}

}  // namespace cb::nav_detail
