#include "engine/nav/steering_crowd.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace cb::nav_detail {
namespace {

// Polygons a corridor and a path result hold.
constexpr int kMaxPathPolys = 256;
// Search nodes of the crowd's own query (quick searches, corridor and boundary work) and of
// the path queue's longer searches.
constexpr int kQueryNodes = 512;
constexpr int kQueueNodes = 4096;
// Wall segments one agent's avoidance weighs (its local boundary keeps at most this many).
constexpr int kMaxAvoidanceSegments = 8;
// Every new target gets a short search at once (most paths in a section end within it); a
// longer one goes to the path queue, which takes a few a frame, those waiting longest first,
// and spends a fixed budget on them. Waiting agents walk the partial path meanwhile.
constexpr int kQuickSearchIterations = 20;
constexpr int kQuickSearchPolys = 32;
constexpr int kQueuedPerFrame = 8;
constexpr int kQueueIterationsPerFrame = 100;
// A path that got only part of the way is searched again once the agent has walked it this
// long (seconds) and is within this many polygons of its end.
constexpr float kPartialReplanDelay = 1.0f;
constexpr int kPartialReplanPolys = 10;
// One agent a frame looks for a shorter way through its corridor's polygons, at most every
// half second each.
constexpr float kTopologyInterval = 0.5f;
// Overlapping agents are pushed apart in this many rounds, each closing this share of half
// their overlap (the rest is left to the next round and the next frame, so crowds settle
// without jitter).
constexpr int kPushRounds = 4;
constexpr float kPushShare = 0.7f;
// The neighbour grid's cells are this many of the largest agent radius wide (see agent_grid.h).
constexpr float kGridCellRadii = 3.0f;

bool HasPathTarget(const dtCrowdAgent& ag) {
  return ag.targetState != DT_CROWDAGENT_TARGET_NONE && ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

dtObstacleAvoidanceParams DefaultAvoidance() {
  dtObstacleAvoidanceParams p;
  p.velBias = 0.4f;
  p.weightDesVel = 2.0f;
  p.weightCurVel = 0.75f;
  p.weightSide = 0.75f;
  p.weightToi = 2.5f;
  p.horizTime = 2.5f;
  p.gridSize = 33;
  p.adaptiveDivs = 7;
  p.adaptiveRings = 2;
  p.adaptiveDepth = 5;
  return p;
}

// The ground direction to steer in: at the next corner, leaning away from the one after it
// by half the distance to the next, so the agent starts its turn early instead of at the
// corner. Zero with no corners or when both pull exactly apart.
void SteerDirection(const dtCrowdAgent& ag, bool anticipateTurns, float* dir) {
  dtVset(dir, 0, 0, 0);
  if (ag.ncorners == 0) return;
  const float* next = &ag.cornerVerts[0];
  float d0[3] = {next[0] - ag.npos[0], 0, next[2] - ag.npos[2]};
  if (anticipateTurns) {
    const float* after = &ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3];
    float d1[3] = {after[0] - ag.npos[0], 0, after[2] - ag.npos[2]};
    const float len0 = dtVlen(d0), len1 = dtVlen(d1);
    if (len1 > 0.001f) dtVscale(d1, d1, 1.0f / len1);
    dtVmad(d0, d0, d1, -0.5f * len0);
    d0[1] = 0;
  }
  const float len = dtVlen(d0);
  if (len > 1e-6f) dtVscale(dir, d0, 1.0f / len);
}

// How far along the ground the path's end is, capped at `range`; `range` while the corners
// seen do not reach the end.
float DistanceToGoal(const dtCrowdAgent& ag, float range) {
  if (ag.ncorners == 0) return range;
  if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return range;
  return std::min(dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]), range);
}

}  // namespace

SteeringCrowd::SteeringCrowd() {
  for (dtObstacleAvoidanceParams& p : avoidanceParams_) p = DefaultAvoidance();
}

SteeringCrowd::~SteeringCrowd() {
  dtFreeObstacleAvoidanceQuery(avoidance_);
  dtFreeNavMeshQuery(query_);
}

bool SteeringCrowd::init(int maxAgents, float maxAgentRadius, dtNavMesh* nav) {
  if (maxAgents <= 0 || !nav) return false;
  maxAgents_ = maxAgents;
  maxAgentRadius_ = maxAgentRadius;
  agents_.reset(new dtCrowdAgent[static_cast<size_t>(maxAgents)]);
  for (int i = 0; i < maxAgents; ++i) {
    agents_[i].active = false;
    if (!agents_[i].corridor.init(kMaxPathPolys)) return false;
  }
  // The box a new agent looks for the mesh in: two radii across, one and a half up and down.
  placementExtents_[0] = placementExtents_[2] = maxAgentRadius * 2.0f;
  placementExtents_[1] = maxAgentRadius * 1.5f;
  nav_ = nav;
  query_ = dtAllocNavMeshQuery();
  if (!query_ || dtStatusFailed(query_->init(nav, kQueryNodes))) return false;
  avoidance_ = dtAllocObstacleAvoidanceQuery();
  if (!avoidance_ || !avoidance_->init(DT_CROWDAGENT_MAX_NEIGHBOURS, kMaxAvoidanceSegments)) return false;
  if (!pathQueue_.init(kMaxPathPolys, kQueueNodes, nav)) return false;
  path_.resize(kMaxPathPolys);
  merged_.reserve(2 * kMaxPathPolys);
  walking_.reserve(static_cast<size_t>(maxAgents));
  return true;
}

const dtQueryFilter& SteeringCrowd::FilterOf(const dtCrowdAgent& ag) const {
  return filters_[std::min<int>(ag.params.queryFilterType, DT_CROWD_MAX_QUERY_FILTER_TYPE - 1)];
}

int SteeringCrowd::addAgent(const float* pos, const dtCrowdAgentParams* params) {
  int index = -1;
  for (int i = 0; i < maxAgents_ && index < 0; ++i)
    if (!agents_[i].active) index = i;
  if (index < 0) return -1;
  dtCrowdAgent& ag = agents_[index];
  ag.params = *params;
  dtPolyRef ref = 0;
  float nearest[3];
  dtVcopy(nearest, pos);
  if (dtStatusFailed(query_->findNearestPoly(pos, placementExtents_, &FilterOf(ag), &ref, nearest)) || !ref) {
    ref = 0;
    dtVcopy(nearest, pos);
  }
  ag.corridor.reset(ref, nearest);
  ag.boundary.reset();
  ag.partial = false;
  ag.topologyOptTime = 0;
  ag.targetReplanTime = 0;
  ag.nneis = 0;
  dtVset(ag.dvel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
  dtVset(ag.vel, 0, 0, 0);
  dtVset(ag.disp, 0, 0, 0);
  dtVcopy(ag.npos, nearest);
  ag.desiredSpeed = 0;
  ag.ncorners = 0;
  ag.state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
  ag.targetState = DT_CROWDAGENT_TARGET_NONE;
  ag.targetRef = 0;
  dtVset(ag.targetPos, 0, 0, 0);
  ag.targetPathqRef = DT_PATHQ_INVALID;
  ag.targetReplan = false;
  ag.active = true;
  return index;
}

void SteeringCrowd::removeAgent(int index) {
  if (Valid(index)) agents_[index].active = false;
}

const dtCrowdAgent* SteeringCrowd::getAgent(int index) const { return Valid(index) ? &agents_[index] : nullptr; }
dtCrowdAgent* SteeringCrowd::getEditableAgent(int index) { return Valid(index) ? &agents_[index] : nullptr; }

void SteeringCrowd::updateAgentParameters(int index, const dtCrowdAgentParams* params) {
  if (!Valid(index)) return;
  dtCrowdAgent& ag = agents_[index];
  const bool refiltered = params->queryFilterType != ag.params.queryFilterType;
  ag.params = *params;
  // Corridors are not re-checked each frame (see steering_crowd.h), so a path found under
  // other areas is searched again here.
  if (refiltered && ag.active && HasPathTarget(ag) && ag.targetState != DT_CROWDAGENT_TARGET_FAILED) Replan(ag);
}

void SteeringCrowd::Replan(dtCrowdAgent& ag) {
  ag.targetPathqRef = DT_PATHQ_INVALID;
  ag.targetReplan = true;
  ag.targetState = ag.targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
}

bool SteeringCrowd::requestMoveTarget(int index, dtPolyRef ref, const float* pos) {
  if (!Valid(index) || !ref) return false;
  dtCrowdAgent& ag = agents_[index];
  ag.targetRef = ref;
  dtVcopy(ag.targetPos, pos);
  ag.targetPathqRef = DT_PATHQ_INVALID;
  ag.targetReplan = false;
  ag.targetState = DT_CROWDAGENT_TARGET_REQUESTING;
  return true;
}

bool SteeringCrowd::requestMoveVelocity(int index, const float* vel) {
  if (!Valid(index)) return false;
  dtCrowdAgent& ag = agents_[index];
  ag.targetRef = 0;
  dtVcopy(ag.targetPos, vel);
  ag.targetPathqRef = DT_PATHQ_INVALID;
  ag.targetReplan = false;
  ag.targetState = DT_CROWDAGENT_TARGET_VELOCITY;
  return true;
}

bool SteeringCrowd::resetMoveTarget(int index) {
  if (!Valid(index)) return false;
  dtCrowdAgent& ag = agents_[index];
  ag.targetRef = 0;
  dtVset(ag.targetPos, 0, 0, 0);
  dtVset(ag.dvel, 0, 0, 0);
  ag.targetPathqRef = DT_PATHQ_INVALID;
  ag.targetReplan = false;
  ag.targetState = DT_CROWDAGENT_TARGET_NONE;
  return true;
}

const dtQueryFilter* SteeringCrowd::getFilter(int slot) const {
  return slot >= 0 && slot < DT_CROWD_MAX_QUERY_FILTER_TYPE ? &filters_[slot] : nullptr;
}
dtQueryFilter* SteeringCrowd::getEditableFilter(int slot) {
  return slot >= 0 && slot < DT_CROWD_MAX_QUERY_FILTER_TYPE ? &filters_[slot] : nullptr;
}
const dtObstacleAvoidanceParams* SteeringCrowd::getObstacleAvoidanceParams(int slot) const {
  return slot >= 0 && slot < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS ? &avoidanceParams_[slot] : nullptr;
}
void SteeringCrowd::setObstacleAvoidanceParams(int slot, const dtObstacleAvoidanceParams* params) {
  if (slot >= 0 && slot < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS) avoidanceParams_[slot] = *params;
}

// Path requests --------------------------------------------------------------------------------

void SteeringCrowd::PlanRequested(float dt) {
  requesting_.clear();
  for (int i : walking_) {
    dtCrowdAgent& ag = agents_[i];
    if (!HasPathTarget(ag)) continue;
    ag.targetReplanTime += dt;
    if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.targetReplanTime > kPartialReplanDelay &&
        ag.corridor.getPathCount() < kPartialReplanPolys && ag.corridor.getLastPoly() != ag.targetRef)
      Replan(ag);
    if (ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING) QuickSearch(ag);
    if (ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE) requesting_.push_back(i);
  }
  // Into the queue, those waiting longest first; slot order settles ties, so a step never
  // depends on chance.
  const size_t queued = std::min(requesting_.size(), static_cast<size_t>(kQueuedPerFrame));
  std::partial_sort(requesting_.begin(), requesting_.begin() + static_cast<std::ptrdiff_t>(queued), requesting_.end(),
                    [&](int a, int b) {
                      const float ta = agents_[a].targetReplanTime, tb = agents_[b].targetReplanTime;
                      return ta != tb ? ta > tb : a < b;
                    });
  requesting_.resize(queued);
  QueueAndCollectSearches();
}

void SteeringCrowd::QuickSearch(dtCrowdAgent& ag) {
  const dtQueryFilter& filter = FilterOf(ag);
  const dtPolyRef start = ag.corridor.getFirstPoly();
  dtPolyRef* path = path_.data();
  int count = 0;
  dtStatus status = query_->initSlicedFindPath(start, ag.targetRef, ag.npos, ag.targetPos, &filter);
  if (!dtStatusFailed(status)) query_->updateSlicedFindPath(kQuickSearchIterations, nullptr);
  // A replan keeps to the old corridor where the short search falls short of the target.
  status = ag.targetReplan ? query_->finalizeSlicedFindPathPartial(ag.corridor.getPath(), ag.corridor.getPathCount(),
                                                                   path, &count, kQuickSearchPolys)
                           : query_->finalizeSlicedFindPath(path, &count, kQuickSearchPolys);
  float end[3];
  bool found = !dtStatusFailed(status) && count > 0;
  if (found && path[count - 1] != ag.targetRef)
    found = !dtStatusFailed(query_->closestPointOnPoly(path[count - 1], ag.targetPos, end, nullptr));
  else if (found)
    dtVcopy(end, ag.targetPos);
  if (!found) {  // no way yet: the queue searches from where the agent stands
    path[0] = start;
    count = 1;
    dtVcopy(end, ag.npos);
  }
  ag.corridor.setCorridor(end, path, count);
  ag.boundary.reset();
  ag.partial = false;
  if (path[count - 1] == ag.targetRef) {
    ag.targetState = DT_CROWDAGENT_TARGET_VALID;
    ag.targetReplanTime = 0;
  } else {
    ag.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
  }
}

void SteeringCrowd::QueueAndCollectSearches() {
  for (int i : requesting_) {
    dtCrowdAgent& ag = agents_[i];
    // The search goes on from the end of what the agent walks now.
    ag.targetPathqRef = pathQueue_.request(ag.corridor.getLastPoly(), ag.targetRef, ag.corridor.getTarget(),
                                           ag.targetPos, &FilterOf(ag));
    if (ag.targetPathqRef != DT_PATHQ_INVALID) ag.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
  }
  pathQueue_.update(kQueueIterationsPerFrame);
  for (int i : walking_) {
    dtCrowdAgent& ag = agents_[i];
    if (ag.targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) continue;
    dtStatus status = pathQueue_.getRequestStatus(ag.targetPathqRef);
    if (dtStatusFailed(status)) {  // try again while the target stands
      ag.targetPathqRef = DT_PATHQ_INVALID;
      ag.targetState = ag.targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
      ag.targetReplanTime = 0;
      continue;
    }
    if (!dtStatusSucceed(status)) continue;
    int count = 0;
    status = pathQueue_.getPathResult(ag.targetPathqRef, path_.data(), &count, kMaxPathPolys);
    ag.targetPathqRef = DT_PATHQ_INVALID;
    const dtPolyRef* walked = ag.corridor.getPath();
    const int walkedCount = ag.corridor.getPathCount();
    // The search started at the corridor's last polygon; a corridor that no longer ends there
    // cannot take the result.
    if (dtStatusFailed(status) || count == 0 || walkedCount == 0 || walked[walkedCount - 1] != path_[0]) {
      ag.targetState = DT_CROWDAGENT_TARGET_FAILED;
      continue;
    }
    // The corridor then the result, without the doubled joint and without any back-and-forth
    // (a b a walks a for nothing: it becomes a).
    merged_.clear();
    auto append = [&](dtPolyRef p) {
      if (merged_.size() >= 2 && merged_[merged_.size() - 2] == p) merged_.pop_back();
      else merged_.push_back(p);
    };
    for (int k = 0; k < walkedCount - 1; ++k) append(walked[k]);
    for (int k = 0; k < count; ++k) append(path_[static_cast<size_t>(k)]);
    const int mergedCount = std::min(static_cast<int>(merged_.size()), kMaxPathPolys);
    float end[3];
    dtVcopy(end, ag.targetPos);
    if (merged_[static_cast<size_t>(mergedCount - 1)] != ag.targetRef &&
        dtStatusFailed(query_->closestPointOnPoly(merged_[static_cast<size_t>(mergedCount - 1)], ag.targetPos, end,
                                                  nullptr))) {
      ag.targetState = DT_CROWDAGENT_TARGET_FAILED;
      continue;
    }
    ag.corridor.setCorridor(end, merged_.data(), mergedCount);
    ag.boundary.reset();
    ag.targetState = DT_CROWDAGENT_TARGET_VALID;
    ag.targetReplanTime = 0;
  }
}

void SteeringCrowd::OptimizeTopology(float dt) {
  int best = -1;
  for (int i : walking_) {
    dtCrowdAgent& ag = agents_[i];
    if (!(ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO) || !HasPathTarget(ag)) continue;
    ag.topologyOptTime += dt;
    if (ag.topologyOptTime >= kTopologyInterval && (best < 0 || ag.topologyOptTime > agents_[best].topologyOptTime))
      best = i;
  }
  if (best < 0) return;
  dtCrowdAgent& ag = agents_[best];
  ag.corridor.optimizePathTopology(query_, &FilterOf(ag));
  ag.topologyOptTime = 0;
}

// Steering -------------------------------------------------------------------------------------

void SteeringCrowd::Steer(int index, dtCrowdAgent& ag) {
  const dtQueryFilter& filter = FilterOf(ag);
  const float range = ag.params.collisionQueryRange;
  // The walls near it are gathered again once it has walked a quarter of its range.
  if (dtVdist2DSqr(ag.npos, ag.boundary.getCenter()) > dtSqr(range * 0.25f))
    ag.boundary.update(ag.corridor.getFirstPoly(), ag.npos, range, query_, &filter);
  AgentNeighbour near[DT_CROWDAGENT_MAX_NEIGHBOURS];
  ag.nneis = grid_.Neighbours(index, ag.npos, ag.params.height, range, near, DT_CROWDAGENT_MAX_NEIGHBOURS);
  for (int k = 0; k < ag.nneis; ++k) ag.neis[k] = {near[k].index, near[k].distSq};

  ag.ncorners = 0;
  if (HasPathTarget(ag)) {
    ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys,
                                          DT_CROWDAGENT_MAX_CORNERS, query_, &filter);
    if ((ag.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag.ncorners > 1)
      ag.corridor.optimizePathVisibility(&ag.cornerVerts[3], ag.params.pathOptimizationRange, query_, &filter);
  }
  // With no target the agent keeps the still desired velocity its reset gave it.
  if (ag.targetState == DT_CROWDAGENT_TARGET_NONE) return;

  float dvel[3];
  if (ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
    dtVcopy(dvel, ag.targetPos);
    ag.desiredSpeed = dtVlen(ag.targetPos);
  } else {
    SteerDirection(ag, (ag.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS) != 0, dvel);
    // Slowing within two radii of the path's end.
    const float slowDown = ag.params.radius * 2.0f;
    const float speedScale = slowDown > 0 ? DistanceToGoal(ag, slowDown) / slowDown : 1.0f;
    ag.desiredSpeed = ag.params.maxSpeed;
    dtVscale(dvel, dvel, ag.desiredSpeed * speedScale);
  }

  if ((ag.params.updateFlags & DT_CROWD_SEPARATION) && ag.params.separationWeight > 0 && range > 0) {
    // Each neighbour in range pushes away, harder the closer it is; the pushes are averaged.
    float push[3] = {0, 0, 0};
    float weights = 0;
    for (int k = 0; k < ag.nneis; ++k) {
      const dtCrowdAgent& nei = agents_[ag.neis[k].idx];
      float diff[3];
      dtVsub(diff, ag.npos, nei.npos);
      diff[1] = 0;
      const float distSq = dtVlenSqr(diff);
      if (distSq < 0.00001f || distSq > range * range) continue;
      const float dist = std::sqrt(distSq);
      const float weight = ag.params.separationWeight * (1.0f - dtSqr(dist / range));
      dtVmad(push, push, diff, weight / dist);
      weights += 1.0f;
    }
    if (weights > 0.0001f) {
      dtVmad(dvel, dvel, push, 1.0f / weights);
      const float speed = dtVlen(dvel);
      if (speed > ag.desiredSpeed && speed > 0) dtVscale(dvel, dvel, ag.desiredSpeed / speed);
    }
  }
  dtVcopy(ag.dvel, dvel);
}

void SteeringCrowd::Avoid(dtCrowdAgent& ag) {
  if (!(ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) {
    dtVcopy(ag.nvel, ag.dvel);
    return;
  }
  avoidance_->reset();
  for (int k = 0; k < ag.nneis; ++k) {
    const dtCrowdAgent& nei = agents_[ag.neis[k].idx];
    avoidance_->addCircle(nei.npos, nei.params.radius, nei.vel, nei.dvel);
  }
  for (int k = 0; k < ag.boundary.getSegmentCount(); ++k) {
    const float* s = ag.boundary.getSegment(k);
    if (dtTriArea2D(ag.npos, s, s + 3) < 0.0f) continue;  // the agent is behind the wall
    avoidance_->addSegment(s, s + 3);
  }
  if (avoidance_->getObstacleCircleCount() == 0 && avoidance_->getObstacleSegmentCount() == 0) {
    dtVcopy(ag.nvel, ag.dvel);
    return;
  }
  const int slot = std::min<int>(ag.params.obstacleAvoidanceType, DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS - 1);
  avoidance_->sampleVelocityAdaptive(ag.npos, ag.params.radius, ag.desiredSpeed, ag.vel, ag.dvel, ag.nvel,
                                     &avoidanceParams_[slot], nullptr);
}

void SteeringCrowd::PushApart() {
  for (int round = 0; round < kPushRounds; ++round) {
    for (int i : walking_) {
      dtCrowdAgent& ag = agents_[i];
      dtVset(ag.disp, 0, 0, 0);
      float count = 0;
      for (int k = 0; k < ag.nneis; ++k) {
        const int j = ag.neis[k].idx;
        const dtCrowdAgent& nei = agents_[j];
        float diff[3];
        dtVsub(diff, ag.npos, nei.npos);
        diff[1] = 0;
        const float reach = ag.params.radius + nei.params.radius;
        const float distSq = dtVlenSqr(diff);
        if (distSq > reach * reach) continue;
        const float dist = std::sqrt(distSq);
        float share;
        if (dist < 0.0001f) {
          // On top of each other: part across the desired velocity, the two ways for the two.
          if (i > j) dtVset(diff, -ag.dvel[2], 0, ag.dvel[0]);
          else dtVset(diff, ag.dvel[2], 0, -ag.dvel[0]);
          share = 0.01f;
        } else {
          share = (reach - dist) * 0.5f * kPushShare / dist;
        }
        dtVmad(ag.disp, ag.disp, diff, share);
        count += 1.0f;
      }
      if (count > 0.0001f) dtVscale(ag.disp, ag.disp, 1.0f / count);
    }
    for (int i : walking_) dtVadd(agents_[i].npos, agents_[i].npos, agents_[i].disp);
  }
}

void SteeringCrowd::update(float dt) {
  if (!agents_ || dt <= 0) return;
  walking_.clear();
  int active = 0;
  for (int i = 0; i < maxAgents_; ++i) {
    const dtCrowdAgent& ag = agents_[i];
    if (!ag.active) continue;
    ++active;
    if (ag.state == DT_CROWDAGENT_STATE_WALKING) walking_.push_back(i);
  }
  PlanRequested(dt);
  OptimizeTopology(dt);

  // Every agent on the mesh is a neighbour, steered this step or not.
  grid_.Reset(active, maxAgents_, kGridCellRadii * maxAgentRadius_);
  for (int i = 0; i < maxAgents_; ++i)
    if (agents_[i].active) grid_.Add(i, agents_[i].npos, agents_[i].params.radius, agents_[i].params.height);
  grid_.Finish();

  // Desired velocities first, all of them: avoidance weighs each neighbour's.
  for (int i : walking_) Steer(i, agents_[i]);
  for (int i : walking_) Avoid(agents_[i]);

  for (int i : walking_) {
    dtCrowdAgent& ag = agents_[i];
    // The velocity turns towards the chosen one within the agent's acceleration.
    float dv[3];
    dtVsub(dv, ag.nvel, ag.vel);
    const float change = dtVlen(dv), most = ag.params.maxAcceleration * dt;
    if (change > most) dtVscale(dv, dv, most / change);
    dtVadd(ag.vel, ag.vel, dv);
    if (dtVlen(ag.vel) > 0.0001f) dtVmad(ag.npos, ag.npos, ag.vel, dt);
    else dtVset(ag.vel, 0, 0, 0);
  }
  PushApart();

  for (int i : walking_) {
    dtCrowdAgent& ag = agents_[i];
    const dtQueryFilter& filter = FilterOf(ag);
    ag.corridor.movePosition(ag.npos, query_, &filter);
    dtVcopy(ag.npos, ag.corridor.getPos());
    // Without a path the corridor is just the polygon underfoot.
    if (!HasPathTarget(ag)) {
      ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
      ag.partial = false;
    }
  }
}

}  // namespace cb::nav_detail
