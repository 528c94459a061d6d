/*
 * Turns the triangles assigned to one tile into a packed Detour navigation mesh tile. World-unit
 * settings become Recast cell counts, then the triangles pass through voxels, regions, contours
 * and polygons, and Detour packs the outcome into a block of bytes. Each stage reads what earlier
 * ones left, so their order is fixed. The result holds an error naming the tile and step, or a
 * finished tile, or neither when there is nothing to walk on.
 */
#include "engine/nav/tile_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace cb::nav_detail {
namespace {

// One deleter serves all five Recast types: the overload for the pointer's type picks the matching
// free function, so every early return in BuildTile releases what was allocated so far.
struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// Recast's configuration in cells, from settings in world units.
rcConfig MakeConfig(const BuildPlan& plan, const TileJob& job) {
  const NavBuildSettings& s = plan.settings;
  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentSlope;
  // Height and radius round up and climb rounds down, so the agent is never taken as smaller or a
  // better climber than asked. With cells 0.3 high, a height of 2.0 becomes 7 cells and a climb of
  // 0.5 becomes 1.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  // Long straight walls are split so that polygons stay well shaped.
  cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
  cfg.maxSimplificationError = 1.3f;
  // Square world units become a number of cells: an area of 2 with cells of 0.5 gives 8. The merge
  // area below is already in cells.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = s.tileSize;
  cfg.borderSize = plan.borderCells;
  // The border lies on both sides, so 64 cells with a border of 5 make a grid of 74. The grid
  // starts at the job's bmin, which therefore has to include the border.
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = s.cellSize * 6.0f;
  cfg.detailSampleMaxError = s.cellHeight;
  std::memcpy(cfg.bmin, job.bmin, sizeof(cfg.bmin));
  std::memcpy(cfg.bmax, job.bmax, sizeof(cfg.bmax));
  return cfg;
}

TileResult Failed(const TileJob& job, const char* step) {
  TileResult r;
  r.error = "navigation tile (" + std::to_string(job.x) + ", " + std::to_string(job.z) +
            "): " + step + " failed (out of memory, or geometry too detailed for tileSize)";
  return r;
}

}  // namespace

TileResult BuildTile(const BuildPlan& plan, const TileJob& job) {
  rcContext ctx(false);  // no logs or timers: failures are reported by step below
  rcConfig cfg = MakeConfig(plan, job);

  std::vector<float> corners;
  std::vector<unsigned char> areas;
  corners.reserve(job.triangles.size() * 9);
  areas.reserve(job.triangles.size());
  for (uint32_t t : job.triangles) {
    // Nine floats a triangle, so triangle 2 starts at float 18. Corners and areas are filled in
    // step because the rasteriser pairs them by position.
    corners.insert(corners.end(), &plan.corners[t * 9], &plan.corners[t * 9] + 9);
    areas.push_back(plan.areas[t]);
  }

  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch))
    return Failed(job, "heightfield");
  if (!rcRasterizeTriangles(&ctx, corners.data(), areas.data(), static_cast<int>(areas.size()),
                            *solid, cfg.walkableClimb))
    return Failed(job, "rasterising");
  // This filter can make spans walkable, so it runs before the two that rule out ledges and low
  // ceilings.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return Failed(job, "compact heightfield");
  solid.reset();
  // Erosion comes before the regions so that they cover only ground where the agent's centre fits.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Failed(job, "erosion");
  if (!rcBuildDistanceField(&ctx, *chf)) return Failed(job, "distance field");
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return Failed(job, "regions");

  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return Failed(job, "contours");
  // No contours means no walkable ground, which is not an error: the result has neither tile nor
  // message.
  if (contours->nconts == 0) return {};

  RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys))
    return Failed(job, "polygon mesh");
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail))
    return Failed(job, "detail mesh");
  if (polys->npolys == 0) return {};
  // Polygons index vertices with 16 bits and 0xffff marks an unused index.
  if (polys->nverts >= 0xffff) return Failed(job, "vertex count (lower tileSize)");

  // Detour's query filters skip polygons whose flags are 0: every walkable polygon carries the
  // bit of its area, so an area mask is exactly a flag mask.
  for (int i = 0; i < polys->npolys; ++i)
    polys->flags[i] = polys->areas[i] == RC_NULL_AREA ? 0 : FlagsOfArea(AreaIndexOf(polys->areas[i]));

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof(params));
  // These are borrowed pointers, so polys and detail must live until dtCreateNavMeshData has
  // copied from them.
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = plan.settings.agentHeight;
  params.walkableRadius = plan.settings.agentRadius;
  params.walkableClimb = plan.settings.agentClimb;
  params.tileX = job.x;
  params.tileY = job.z;
  params.tileLayer = 0;
  // Recast puts the surface one cell height above the floor it voxelised; lower the tile by
  // that much so agents stand on the floor and nearest-point queries measure from it.
  std::memcpy(params.bmin, polys->bmin, sizeof(params.bmin));
  std::memcpy(params.bmax, polys->bmax, sizeof(params.bmax));
  params.bmin[1] -= cfg.ch;
  params.bmax[1] -= cfg.ch;
  // Polygon vertices are stored relative to bmin and move with it, but detail vertices hold world
  // heights and are lowered one by one.
  for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= cfg.ch;
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return Failed(job, "Detour tile data");
  // Detour allocated the block, so it is copied out and released with dtFree.
  auto bytes = std::make_shared<std::vector<uint8_t>>(data, data + size);
  dtFree(data);

  TileResult result;
  NavTile& tile = result.tile.emplace();
  tile.x = job.x;
  tile.z = job.z;
  tile.inputHash = job.inputHash;
  tile.polygonCount = polys->npolys;
  tile.bytes = std::move(bytes);
  return result;
}

}  // namespace cb::nav_detail
