#pragma once
// The scene's navigation: build settings per agent type (from the scene's NavSettings),
// collecting build geometry from rendered meshes, building navigation mesh data in tiles
// (reusing unchanged tiles), the instances of data in use, nearest-point and path queries,
// and the agents, moved together by one crowd per instance every frame.
//
// Calling order a level uses: place the geometry, BuildNavMeshData, AddNavMeshData (after
// RemoveNavMeshData of the previous instance), then spawn agents. Agents left without a mesh
// by a removal are put on the next mesh that is added under them, keeping their destination.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/service.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"
#include "engine/mesh/bounds.h"
#include "engine/nav/nav_build_settings.h"
#include "engine/nav/nav_build_source.h"
#include "engine/nav/nav_mesh_data.h"

namespace cb {

class NavAgent;

// Names a navigation mesh data instance in use; id 0 is "none".
struct NavMeshInstance {
  uint32_t id = 0;
  bool valid() const { return id != 0; }
  bool operator==(const NavMeshInstance&) const = default;
};

struct NavMeshHit {
  Vec3 position;
  float distance = 0;
  int32_t area = -1;  // area index of the polygon hit
};

// An asynchronous update of navigation mesh data in place, as the NavigationSystem hands it
// out. Await it from a routine: co_await cb::WaitUntil([op] { return op->isDone(); }).
class NavAsyncOperation {
 public:
  // True once the new tiles are in the data (applied on the main thread at a frame's start).
  bool isDone() const { return done_; }
  // False when the build failed; the data is then unchanged.
  bool succeeded() const { return succeeded_; }

 private:
  friend class NavigationSystem;
  bool done_ = false;
  bool succeeded_ = false;
};

// One edge of a polygon in use, for drawing the mesh; `outline` when no polygon lies beyond it
// (the border of the walkable surface).
struct NavMeshEdge {
  Vec3 from, to;
  bool outline = false;
};

// How much of the last build was new work.
struct NavBuildStats {
  int32_t tilesBuilt = 0;
  int32_t tilesReused = 0;
};

class NavigationSystem : public SceneService {
 public:
  explicit NavigationSystem(Scene& scene);
  ~NavigationSystem() override;

  // Build settings -------------------------------------------------------------------------
  // The scene's settings for an agent type, copied whole; agentTypeID -1 when unknown.
  NavBuildSettings GetSettingsByID(int32_t agentTypeID) const;

  // Build geometry -------------------------------------------------------------------------
  // Appends one source per enabled MeshRenderer with a mesh on an active object whose layer is
  // in `layers` and whose world box meets `box`, in creation order, with area `defaultArea`
  // unless a markup overrides it. Fighters' BodyRenderers and physics colliders give nothing.
  void CollectSources(const Bounds& box, LayerMask layers, int32_t defaultArea,
                      const std::vector<NavBuildMarkup>& markups,
                      std::vector<NavBuildSource>& out) const;

  // Building ---------------------------------------------------------------------------------
  // Builds data in the world box. Tiles whose input matches one built recently are taken as
  // they are, so the result equals a build from scratch. Null (with a message on stderr)
  // when the settings or box are unusable.
  std::shared_ptr<NavMeshData> BuildNavMeshData(const NavBuildSettings& settings,
                                                const std::vector<NavBuildSource>& sources,
                                                const Bounds& box);
  // Rebuilds `data` in place from new input; false (data unchanged) on failure.
  bool UpdateNavMeshData(NavMeshData& data, const NavBuildSettings& settings,
                         const std::vector<NavBuildSource>& sources, const Bounds& box);
  // The same off the main thread: the inputs are copied now, the tiles are built on a worker
  // thread, and the data changes at the start of the frame after they are ready. The data
  // is kept alive until then. Instances made from it keep their old mesh until re-added.
  std::shared_ptr<NavAsyncOperation> UpdateNavMeshDataAsync(std::shared_ptr<NavMeshData> data,
                                                            const NavBuildSettings& settings,
                                                            std::vector<NavBuildSource> sources,
                                                            const Bounds& box);
  const NavBuildStats& lastBuildStats() const;

  // Instances ------------------------------------------------------------------------------
  // Puts data in use (a snapshot of its tiles); returns an invalid instance for null data or
  // data too large for Detour's 32-bit polygon ids.
  NavMeshInstance AddNavMeshData(std::shared_ptr<NavMeshData> data);
  // Takes an instance out of use; its agents leave the mesh. Unknown instances are ignored.
  void RemoveNavMeshData(NavMeshInstance instance);
  bool IsInUse(NavMeshInstance instance) const;
  size_t instanceCount() const;

  // Queries (every instance in use; agentTypeID -1 for any type) ---------------------------
  // The nearest mesh point within `maxDistance` of `position` on the areas of `areaMask`.
  bool SamplePosition(Vec3 position, float maxDistance, int32_t areaMask, NavMeshHit* hit = nullptr,
                      int32_t agentTypeID = -1) const;
  // The corners of the shortest path between the mesh points nearest `from` and `to`
  // (start and end included); false when either is off the mesh or no path joins them.
  // A path that gets only part of the way ends where it gets closest, and returns false.
  bool FindPath(Vec3 from, Vec3 to, int32_t areaMask, std::vector<Vec3>& corners,
                int32_t agentTypeID = -1) const;

  // Frame -------------------------------------------------------------------------------------
  void FrameBegin() override;   // finished asynchronous updates land here
  void AfterUpdate() override;  // agents move here, after the routines
  std::optional<FramePhase> timingPhase() const override { return FramePhase::Nav; }
  // "agents" registered and "navigation meshes" in use.
  void ReportCounts(std::vector<std::pair<std::string, size_t>>& out) const override;
  // Every polygon edge of every instance in use; an edge between two polygons of a tile comes
  // once, one between tiles once from each side.
  void AppendPolygonEdges(std::vector<NavMeshEdge>& out) const;

  // For NavAgent.
  void Register(NavAgent& agent);
  void Unregister(NavAgent& agent);
  bool SetDestination(NavAgent& agent, Vec3 target);
  void ResetPath(NavAgent& agent);
  bool Warp(NavAgent& agent, Vec3 position);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cb
