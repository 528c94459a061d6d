#pragma once
// Internal to engine/nav: the crowd that moves one mesh instance's agents together each
// frame. Two kinds step the same agent records (Detour's dtCrowdAgent): Detour's own crowd,
// and the engine's steering loop built on Detour's public pieces (see steering_crowd.h).
// NavSettings.crowdSteering chooses between them.
#include <DetourCrowd.h>

#include <memory>

class dtNavMesh;

namespace cb::nav_detail {

class Crowd {
 public:
  virtual ~Crowd() = default;

  // Room for `maxAgents`; `maxAgentRadius` bounds the agents' radius (it sizes the neighbour
  // search and the box an agent is placed in).
  virtual bool init(int maxAgents, float maxAgentRadius, dtNavMesh* nav) = 0;
  virtual int getAgentCount() const = 0;  // the room, used slots or not
  // The slot of a new agent on the mesh point nearest `pos`, or -1 when the crowd is full.
  virtual int addAgent(const float* pos, const dtCrowdAgentParams* params) = 0;
  virtual void removeAgent(int index) = 0;
  virtual const dtCrowdAgent* getAgent(int index) const = 0;
  virtual dtCrowdAgent* getEditableAgent(int index) = 0;
  virtual void updateAgentParameters(int index, const dtCrowdAgentParams* params) = 0;

  virtual bool requestMoveTarget(int index, dtPolyRef ref, const float* pos) = 0;
  virtual bool requestMoveVelocity(int index, const float* vel) = 0;
  virtual bool resetMoveTarget(int index) = 0;

  virtual const dtQueryFilter* getFilter(int slot) const = 0;
  virtual dtQueryFilter* getEditableFilter(int slot) = 0;
  virtual const dtObstacleAvoidanceParams* getObstacleAvoidanceParams(int slot) const = 0;
  virtual void setObstacleAvoidanceParams(int slot, const dtObstacleAvoidanceParams* params) = 0;

  // One step of every walking agent: path requests, steering, avoidance, collisions, and the
  // move along the mesh. Agents whose state is not WALKING stay where they are, but walkers
  // still see them as neighbours.
  virtual void update(float dt) = 0;
};

enum class CrowdKind { Detour, Engine };

std::unique_ptr<Crowd> MakeCrowd(CrowdKind kind);

}  // namespace cb::nav_detail
