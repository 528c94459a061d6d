#pragma once
// Internal to engine/nav: the engine's own crowd, a steering loop over Detour's public pieces
// (the mesh query and its sliced path search, the path queue, path corridors, local wall
// boundaries and velocity sampling). It keeps Detour's crowd rules where the game relies on
// them (corners and turn anticipation, separation, avoidance sampling, acceleration, four
// rounds of pushing overlapping agents apart, the move along the mesh) and leaves out work
// the engine's meshes never need:
// - A mesh instance never changes once in use (a rebuild is a new instance), so corridors
//   and wall boundaries are not re-validated every frame.
// - Neighbours come from AgentGrid, which finds what Detour's crowd finds with less work.
// - An agent with nothing near to avoid takes its desired velocity as it is: sampling would
//   only approximate it (the velocity nearest the desired one scores best).
// - The corridor is shortened by a visibility test only while a corner lies beyond the next
//   one; walking straight at the path's end there is nothing to cut.
// - The engine builds no off-mesh links; an agent walks across one like over a polygon.
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourPathQueue.h>

#include <memory>
#include <vector>

#include "engine/nav/agent_grid.h"
#include "engine/nav/crowd.h"

namespace cb::nav_detail {

class SteeringCrowd final : public Crowd {
 public:
  SteeringCrowd();
  ~SteeringCrowd() override;

  bool init(int maxAgents, float maxAgentRadius, dtNavMesh* nav) override;
  int getAgentCount() const override { return maxAgents_; }
  int addAgent(const float* pos, const dtCrowdAgentParams* params) override;
  void removeAgent(int index) override;
  const dtCrowdAgent* getAgent(int index) const override;
  dtCrowdAgent* getEditableAgent(int index) override;
  void updateAgentParameters(int index, const dtCrowdAgentParams* params) override;
  bool requestMoveTarget(int index, dtPolyRef ref, const float* pos) override;
  bool requestMoveVelocity(int index, const float* vel) override;
  bool resetMoveTarget(int index) override;
  const dtQueryFilter* getFilter(int slot) const override;
  dtQueryFilter* getEditableFilter(int slot) override;
  const dtObstacleAvoidanceParams* getObstacleAvoidanceParams(int slot) const override;
  void setObstacleAvoidanceParams(int slot, const dtObstacleAvoidanceParams* params) override;
  void update(float dt) override;

 private:
  bool Valid(int index) const { return index >= 0 && index < maxAgents_; }
  const dtQueryFilter& FilterOf(const dtCrowdAgent& ag) const;
  void Replan(dtCrowdAgent& ag);
  void PlanRequested(float dt);
  void QuickSearch(dtCrowdAgent& ag);
  void QueueAndCollectSearches();
  void OptimizeTopology(float dt);
  void Steer(int index, dtCrowdAgent& ag);
  void Avoid(dtCrowdAgent& ag);
  void PushApart();

  int maxAgents_ = 0;
  float maxAgentRadius_ = 0;
  std::unique_ptr<dtCrowdAgent[]> agents_;
  dtNavMesh* nav_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtObstacleAvoidanceQuery* avoidance_ = nullptr;
  dtPathQueue pathQueue_;
  dtQueryFilter filters_[DT_CROWD_MAX_QUERY_FILTER_TYPE];
  dtObstacleAvoidanceParams avoidanceParams_[DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS];
  float placementExtents_[3] = {};
  AgentGrid grid_;
  std::vector<int> walking_;          // this step's walking agents, in slot order
  std::vector<int> requesting_;       // this step's agents that go into the path queue
  std::vector<dtPolyRef> path_;       // scratch path for searches
  std::vector<dtPolyRef> merged_;     // scratch: a corridor joined with a queued search's result
};

}  // namespace cb::nav_detail
