#include "engine/nav/navigation_system.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <future>
#include <iostream>
#include <limits>

#include "engine/core/scene.h"
#include "engine/nav/crowd.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_settings.h"
#include "engine/nav/tile_plan.h"
#include "engine/nav/tile_set_builder.h"
#include "engine/platform/background_task.h"

namespace cb {
namespace {

using nav_detail::AreaIndexOf;

// Builds whose tiles the cache keeps: one level's rebuilds and a second agent type fit.
constexpr uint32_t kBuildsKept = 4;
// Detour's 32-bit polygon ids: tile bits + polygon bits + at least 10 salt bits.
constexpr int kMaxTileAndPolyBits = 22;
// How far a point may be from the mesh, in each direction, and still count as on it when an
// agent is placed (world units).
constexpr float kPlacementReachMin = 1.0f;
// How far from the mesh a destination may lie; the agent walks to the nearest mesh point.
constexpr float kDestinationReach = 4.0f;
// Closer than this to the end of its path an agent with stopping distance 0 has arrived.
constexpr float kArrivalEpsilon = 0.02f;
constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolys = 512;
// Obstacle avoidance parameter slots of every crowd: the fine one samples 7 directions x 2
// rings about the best velocity so far, halving the rings' size each time (60 samples); the
// coarse one samples 5 x 2 once.
constexpr unsigned char kFineAvoidance = 3;
constexpr unsigned char kCoarseAvoidance = 0;
// Four halvings: the rings start at 0.6 x speed, so the fourth one's inner ring lies 0.6 x
// 3.5 / 16 = 0.13 units/s from its centre for a fighter (speed 3.5, acceleration 8), which
// is as much as the fighter's velocity can change in one 1/60 s frame. A fifth (Detour's
// default) only chose finer than the agent can follow in a frame, for a fifth more samples.
constexpr unsigned char kFineAvoidanceRefinements = 4;
// Agents walking farther from the avoidance focus than its fine radius are steered once
// every this many frames, those farther than twice that radius (well off the player's
// screen) and standing agents (arrived, or with no destination), whose steering only keeps
// them out of the others' way, once every kDistantSteeringInterval; their slots take turns,
// so a share of them steer each frame. Between steerings an agent keeps to the velocity it
// last chose, accelerating towards it as the crowd would, and slides along the mesh. At 60
// frames a second a far walker re-plans every 67 ms, a distant or standing agent every 133 ms.
constexpr uint32_t kCoarseSteeringInterval = 4;
constexpr uint32_t kDistantSteeringInterval = 8;

void Report(const std::string& message) { std::cerr << message << '\n'; }

void SetUpAvoidance(nav_detail::Crowd& crowd) {
  dtObstacleAvoidanceParams coarse = *crowd.getObstacleAvoidanceParams(kFineAvoidance);
  coarse.adaptiveDivs = 5;
  coarse.adaptiveRings = 2;
  coarse.adaptiveDepth = 1;
  crowd.setObstacleAvoidanceParams(kCoarseAvoidance, &coarse);
  dtObstacleAvoidanceParams fine = *crowd.getObstacleAvoidanceParams(kFineAvoidance);
  fine.adaptiveDepth = kFineAvoidanceRefinements;
  crowd.setObstacleAvoidanceParams(kFineAvoidance, &fine);
}

int BitsFor(int count) {
  return std::bit_width(std::bit_ceil(static_cast<unsigned>(std::max(1, count)))) - 1;
}

uint16_t IncludeFlags(int32_t areaMask) { return static_cast<uint16_t>(static_cast<uint32_t>(areaMask) & 0xffffu); }

float Length3(const float* a, const float* b) {
  const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

// Every polygon a box query touches, keeping the one with the closest point to a position.
class NearestPolyQuery : public dtPolyQuery {
 public:
  NearestPolyQuery(const dtNavMeshQuery& query, const float* position)
      : query_(query), position_(position) {}
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], position_, closest, nullptr))) continue;
      const float d = Length3(closest, position_);
      if (d < distance) {
        distance = d;
        ref = refs[i];
        dtVcopy(point, closest);
      }
    }
  }
  float distance = std::numeric_limits<float>::infinity();
  dtPolyRef ref = 0;
  float point[3] = {};

 private:
  const dtNavMeshQuery& query_;
  const float* position_;
};

}  // namespace

struct NavigationSystem::Impl {
  struct Instance {
    uint32_t id = 0;
    int32_t agentTypeID = 0;
    std::shared_ptr<NavMeshData> data;
    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    std::unique_ptr<nav_detail::Crowd> crowd;
    std::vector<int32_t> filterMasks;  // crowd filter slot i includes these areas
    float crowdAgentRadius = 0;        // the largest agent radius the crowd was made for
    bool reportedFull = false;

    ~Instance() {
      crowd.reset();  // before the mesh it walks on
      dtFreeNavMeshQuery(query);
      dtFreeNavMesh(nav);
    }
  };
  struct AsyncResult {
    nav_detail::BuildPlan plan;
    nav_detail::TileSetResult tiles;
  };
  struct Pending {
    std::shared_ptr<NavMeshData> data;
    std::shared_ptr<NavAsyncOperation> op;
    std::future<AsyncResult> future;
  };

  explicit Impl(Scene& s) : scene(s) {}
  ~Impl() {
    for (Pending& p : pending)
      if (p.future.valid()) p.future.wait();
  }

  Scene& scene;
  nav_detail::TileCache cache;
  uint32_t buildCount = 0;
  NavBuildStats stats;
  std::vector<std::unique_ptr<Instance>> instances;  // in the order they were added
  uint32_t nextInstanceId = 1;
  std::vector<Ref<NavAgent>> agents;  // in registration order: the order agents are moved
  std::vector<Pending> pending;
  uint32_t frame = 0;  // frames stepped, for taking turns at coarse steering
  std::vector<std::pair<Instance*, dtCrowdAgent*>> coasting;  // this frame's unsteered agents
  // This frame's agents, each handle resolved once: nothing in a frame's step adds or
  // destroys an agent.
  std::vector<NavAgent*> live;

  const NavSettings* settings() const { return scene.FindComponent<NavSettings>(); }
  int buildThreads() const {
    const NavSettings* s = settings();
    return std::max(1, s ? s->buildThreads : kDefaultNavBuildThreads);
  }
  // The fixed crowd size the scene asks for, or 0 when the crowd grows with the agents.
  int fixedCrowdSize() const {
    const NavSettings* s = settings();
    return s && s->maxAgentsPerMesh > 0 ? s->maxAgentsPerMesh : 0;
  }
  nav_detail::CrowdKind crowdKind() const {
    const NavSettings* s = settings();
    const NavCrowdSteering steering = s ? s->crowdSteering : kDefaultCrowdSteering;
    return steering == NavCrowdSteering::Engine ? nav_detail::CrowdKind::Engine : nav_detail::CrowdKind::Detour;
  }
  int initialCrowdSize() const {
    const int fixed = fixedCrowdSize();
    return fixed > 0 ? fixed : kInitialCrowdSize;
  }

  // A crowd of twice the room with the instance's agents moved across, in their crowd order
  // (the order the crowd moves them), each keeping its place and its destination. Only their
  // avoidance state starts afresh. False when the scene fixes the crowd's size.
  bool GrowCrowd(Instance& inst) {
    if (fixedCrowdSize() > 0) return false;
    std::unique_ptr<nav_detail::Crowd> bigger = nav_detail::MakeCrowd(crowdKind());
    if (!bigger->init(inst.crowd->getAgentCount() * 2, inst.crowdAgentRadius, inst.nav)) return false;
    SetUpAvoidance(*bigger);
    for (size_t slot = 0; slot < inst.filterMasks.size(); ++slot) {
      dtQueryFilter* f = bigger->getEditableFilter(static_cast<int>(slot));
      f->setIncludeFlags(IncludeFlags(inst.filterMasks[slot]));
      f->setExcludeFlags(0);
    }
    std::vector<NavAgent*> members;
    for (const Ref<NavAgent>& r : agents)
      if (NavAgent* a = r.get(); a && a->instance_ == inst.id && a->crowdIndex_ >= 0) members.push_back(a);
    std::sort(members.begin(), members.end(), [](NavAgent* x, NavAgent* y) { return x->crowdIndex_ < y->crowdIndex_; });
    for (NavAgent* a : members) {
      const dtCrowdAgent* old = inst.crowd->getAgent(a->crowdIndex_);
      a->crowdIndex_ = bigger->addAgent(old->npos, &old->params);
    }
    inst.crowd = std::move(bigger);
    for (NavAgent* a : members)
      if (a->hasDestination_ && !RequestTarget(*a)) ClearPath(*a);
    return true;
  }

  Instance* Find(uint32_t id) const {
    for (const auto& i : instances)
      if (i->id == id) return i.get();
    return nullptr;
  }

  // Takes a finished build into data and the tile cache.
  void Apply(NavMeshData& data, const nav_detail::BuildPlan& plan, nav_detail::TileSetResult& result) {
    ++buildCount;
    for (const NavTile& t : result.tiles)
      if (t.inputHash != 0) cache.Keep(t, buildCount);
    if (buildCount > kBuildsKept) cache.Trim(buildCount - kBuildsKept + 1);
    stats.tilesBuilt = result.builtCount;
    stats.tilesReused = result.reusedCount;
    data.settings = plan.settings;
    data.bounds = plan.bounds;
    data.origin = plan.origin;
    data.tileWorldSize = plan.tileWorldSize;
    data.tiles.clear();
    for (NavTile& t : result.tiles)
      if (t.bytes) data.tiles.push_back(std::move(t));
    ++data.version;
  }

  bool BuildInto(NavMeshData& data, const NavBuildSettings& settings,
                 const std::vector<NavBuildSource>& sources, const Bounds& box) {
    nav_detail::BuildPlan plan = nav_detail::PlanBuild(settings, sources, box);
    if (!plan.error.empty()) {
      Report(plan.error);
      return false;
    }
    nav_detail::TileSetResult result = nav_detail::BuildTileSet(plan, &cache, buildThreads());
    if (!result.error.empty()) {
      Report(result.error);
      return false;
    }
    Apply(data, plan, result);
    return true;
  }

  // Agents --------------------------------------------------------------------------------

  int FilterSlot(Instance& inst, int32_t areaMask) {
    for (size_t i = 0; i < inst.filterMasks.size(); ++i)
      if (inst.filterMasks[i] == areaMask) return static_cast<int>(i);
    if (inst.filterMasks.size() >= static_cast<size_t>(DT_CROWD_MAX_QUERY_FILTER_TYPE)) {
      Report("navigation: more than 16 different NavAgent.areaMask values on one mesh; "
             "the rest walk every area");
      return 0;
    }
    inst.filterMasks.push_back(areaMask);
    const int slot = static_cast<int>(inst.filterMasks.size() - 1);
    dtQueryFilter* f = inst.crowd->getEditableFilter(slot);
    f->setIncludeFlags(IncludeFlags(areaMask));
    f->setExcludeFlags(0);
    return slot;
  }

  static float AgentRadius(const NavAgent& a) {
    const Vec3 s = a.transform().lossyScale();
    return a.radius * std::max(std::fabs(s.x), std::fabs(s.z));
  }
  static float AgentHeight(const NavAgent& a) {
    return a.height * std::fabs(a.transform().lossyScale().y);
  }

  // Where fine avoidance is spent this frame (read from NavSettings once per frame).
  struct AvoidanceDetail {
    bool hasFocus = false;
    Vec3 focus;
    float radius = kDefaultFineAvoidanceRadius;
  } detail;

  void ReadAvoidanceDetail() {
    detail = {};
    if (const NavSettings* s = settings()) {
      detail.radius = s->fineAvoidanceRadius;
      if (const SceneObject* focus = s->avoidanceFocus.get()) {
        detail.hasFocus = true;
        detail.focus = focus->transform().position();
      }
    }
  }

  // Whether a walking agent may skip this frame's steering: it steers coarsely, it has been
  // steered since its last new target (else it would coast on to the old one), the crowd has
  // taken its request, and it is not yet where it must brake for the end of its path (so it
  // stops where it should). An agent waiting for the crowd's full path search walks the
  // partial path it has meanwhile; the crowd queues searches only for agents it steers, eight
  // a frame, so waiting agents that take turns at steering keep the queue as full.
  bool Coasts(const NavAgent& a, const dtCrowdAgent& ag, uint32_t frameIndex, float dt) const {
    if (ag.state != DT_CROWDAGENT_STATE_WALKING || !a.steeredSinceRequest_) return false;
    const unsigned char target = ag.targetState;
    if (target == DT_CROWDAGENT_TARGET_REQUESTING || target == DT_CROWDAGENT_TARGET_FAILED) return false;
    const bool walking = a.hasDestination_ && !a.arrived_;
    if (walking && FineAvoidance(a)) return false;
    const uint32_t interval = walking && !Distant(a) ? kCoarseSteeringInterval : kDistantSteeringInterval;
    if ((frameIndex + static_cast<uint32_t>(a.crowdIndex_)) % interval == 0) return false;
    if (walking) {
      const float speed = std::max(0.0f, a.speed);
      const float braking = a.acceleration > 0 ? speed * speed / (2.0f * a.acceleration) : 0.0f;
      const float coasted = 2.0f * speed * static_cast<float>(interval) * dt;
      if (a.remaining_ <= std::max(a.stoppingDistance, kArrivalEpsilon) + braking + coasted + ag.params.radius)
        return false;
    }
    return true;
  }

  // A frame of an agent the crowd did not steer: its velocity turns towards the one it chose
  // at its last steering, within its acceleration, and it moves along the mesh by it.
  // A push this frame (Slide) put the agent at the pushed point but left its corridor where it
  // stood: then the one move along the mesh goes from there to the pushed point plus the
  // coast, even for a still agent. Out in the open that ends where a move to the pushed point
  // and a second one on from it would, at half the cost (pushes reach half the fighters every
  // frame in a crowd); only a wall in the way may stop it elsewhere.
  void Coast(Instance& inst, dtCrowdAgent& ag, float dt) {
    const float maxDelta = ag.params.maxAcceleration * dt;
    float dv[3];
    dtVsub(dv, ag.nvel, ag.vel);
    const float ds = dtVlen(dv);
    if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
    dtVadd(ag.vel, ag.vel, dv);
    const bool pushed = !SamePoint(ag.npos, ag.corridor.getPos());
    if (dtVlen(ag.vel) <= 0.0001f) {
      dtVset(ag.vel, 0, 0, 0);
      if (!pushed) return;
    }
    float to[3];
    dtVmad(to, ag.npos, ag.vel, dt);
    const dtQueryFilter* filter = inst.crowd->getFilter(ag.params.queryFilterType);
    const bool moved = ag.corridor.movePosition(to, inst.query, filter);
    dtVcopy(ag.npos, ag.corridor.getPos());  // where it stood when the move fails
    if (!moved) return;
    if (ag.targetState == DT_CROWDAGENT_TARGET_NONE || ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY)
      ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
  }

  // Farther from the focus than twice the fine radius; false without a focus.
  bool Distant(const NavAgent& a) const {
    if (!detail.hasFocus) return false;
    const float reach = 2.0f * detail.radius;
    return (a.position_ - detail.focus).SqrLength() > reach * reach;
  }

  bool FineAvoidance(const NavAgent& a) const {
    if (!a.hasDestination_) return false;
    if (!detail.hasFocus) return true;
    const Vec3 d = a.position_ - detail.focus;
    return d.SqrLength() <= detail.radius * detail.radius;
  }

  // An agent the crowd holds still: no target, or the still velocity an arrived agent is
  // given. Its desired velocity is zero, so every velocity the avoidance would sample for it is
  // zero too and it would choose zero; sampling is left out for it (separation and collisions
  // still push it out of the walkers' way, and the walkers still avoid it).
  static bool HeldStill(const dtCrowdAgent& ag) {
    if (ag.targetState == DT_CROWDAGENT_TARGET_NONE) return true;
    return ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY && ag.targetPos[0] == 0 &&
           ag.targetPos[1] == 0 && ag.targetPos[2] == 0;
  }

  // `ag` is the agent's crowd record when it has one; an agent joining samples as a walker.
  dtCrowdAgentParams Params(Instance& inst, const NavAgent& a, const dtCrowdAgent* ag = nullptr) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = std::max(0.01f, AgentRadius(a));
    p.height = std::max(0.01f, AgentHeight(a));
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = std::max(0.0f, a.speed);
    // Brake in time to come to rest at the stopping distance, not to coast past it.
    if (a.hasDestination_ && !a.arrived_ && a.acceleration > 0) {
      const float room = std::max(0.0f, a.remaining_ - a.stoppingDistance);
      p.maxSpeed = std::min(p.maxSpeed, std::sqrt(2.0f * a.acceleration * room) + 0.05f);
    }
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
                    DT_CROWD_OPTIMIZE_TOPO;
    if (!ag || !HeldStill(*ag)) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = FineAvoidance(a) ? kFineAvoidance : kCoarseAvoidance;
    p.queryFilterType = static_cast<unsigned char>(FilterSlot(inst, a.areaMask));
    return p;
  }

  // The polygon of the areas in `areaMask` nearest `position`, looked for in a box of half
  // size `extents` about it; ref 0 when none is in the box.
  static NearestPolyQuery Nearest(const Instance& inst, const float* position, const float* extents,
                                  int32_t areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(IncludeFlags(areaMask));
    NearestPolyQuery q(*inst.query, position);
    inst.query->queryPolygons(position, extents, &filter, &q);
    return q;
  }

  struct Placement {
    Instance* inst = nullptr;
    dtPolyRef ref = 0;
    float point[3] = {};
  };

  // The nearest mesh point within a box of half size (reach, up, reach) on the agent's type.
  Placement Place(const NavAgent& a, Vec3 position, float reach, float up) const {
    Placement best;
    float bestDistance = std::numeric_limits<float>::infinity();
    const float pos[3] = {position.x, position.y, position.z};
    const float ext[3] = {reach, up, reach};
    for (const auto& inst : instances) {
      if (inst->agentTypeID != a.agentTypeID) continue;
      const NearestPolyQuery q = Nearest(*inst, pos, ext, a.areaMask);
      if (q.ref && q.distance < bestDistance) {
        bestDistance = q.distance;
        best.inst = inst.get();
        best.ref = q.ref;
        dtVcopy(best.point, q.point);
      }
    }
    return best;
  }

  Placement PlaceAgent(const NavAgent& a, Vec3 position) const {
    return Place(a, position, std::max(kPlacementReachMin, 2.0f * AgentRadius(a)),
                 std::max(kPlacementReachMin, AgentHeight(a)));
  }

  void WriteTransform(NavAgent& a) {
    // A standing agent's object is left alone: writing the same place again would count as a
    // move for everything that watches the transform (physics syncing the body, say).
    if (a.transform().version() == a.writtenVersion_ && a.position_ == a.writtenPosition_) return;
    a.transform().SetPosition(a.position_);
    a.writtenPosition_ = a.position_;
    a.writtenVersion_ = a.transform().version();
  }

  // Puts an agent into a crowd at a placement; false when the crowd is full.
  bool Join(NavAgent& a, const Placement& at) {
    const dtCrowdAgentParams params = Params(*at.inst, a);
    int idx = at.inst->crowd->addAgent(at.point, &params);
    if (idx < 0 && at.inst->crowd->getAgentCount() > 0 && GrowCrowd(*at.inst))
      idx = at.inst->crowd->addAgent(at.point, &params);
    if (idx < 0) {
      if (!at.inst->reportedFull)
        Report("navigation: agent on '" + a.sceneObject().name() +
               "' left off the mesh: more agents than NavSettings.maxAgentsPerMesh");
      at.inst->reportedFull = true;  // once per mesh: the agents retry every frame
      return false;
    }
    a.instance_ = at.inst->id;
    a.crowdIndex_ = idx;
    a.position_ = ToVec(at.point);
    a.velocity_ = {};
    return true;
  }

  void Leave(NavAgent& a) {
    if (Instance* inst = Find(a.instance_); inst && a.crowdIndex_ >= 0)
      inst->crowd->removeAgent(a.crowdIndex_);
    a.instance_ = 0;
    a.crowdIndex_ = -1;
    a.velocity_ = {};
  }

  void ClearPath(NavAgent& a) {
    a.hasDestination_ = false;
    a.arrived_ = false;
    a.remaining_ = 0;
    Instance* inst = Find(a.instance_);
    if (!inst || a.crowdIndex_ < 0) return;
    // Fighters waiting in a loop drop their path every frame. Once the crowd has no target
    // for the agent, dropping it again changes nothing, and must not count as a new request:
    // that would keep the agent steered every frame.
    if (inst->crowd->getAgent(a.crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_NONE) return;
    inst->crowd->resetMoveTarget(a.crowdIndex_);
    a.steeredSinceRequest_ = false;
  }

  // Whether the crowd still pursues (or has reached) the agent's last requested target.
  bool TargetStands(const NavAgent& a) const {
    const Instance* inst = Find(a.instance_);
    if (!inst || a.crowdIndex_ < 0) return false;
    const unsigned char state = inst->crowd->getAgent(a.crowdIndex_)->targetState;
    return state != DT_CROWDAGENT_TARGET_NONE && state != DT_CROWDAGENT_TARGET_FAILED;
  }

  bool RequestTarget(NavAgent& a) {
    Instance* inst = Find(a.instance_);
    if (!inst || a.crowdIndex_ < 0) return false;
    const float pos[3] = {a.requested_.x, a.requested_.y, a.requested_.z};
    const float ext[3] = {kDestinationReach, kDestinationReach, kDestinationReach};
    const NearestPolyQuery q = Nearest(*inst, pos, ext, a.areaMask);
    if (!q.ref) return false;
    a.target_ = ToVec(q.point);
    a.arrived_ = false;
    a.remaining_ = Distance(a.position_, a.target_);
    a.steeredSinceRequest_ = false;
    return inst->crowd->requestMoveTarget(a.crowdIndex_, q.ref, q.point);
  }

  // Puts a detached agent on the mesh under it, snapping its object there.
  void TryAttach(NavAgent& a) {
    if (a.crowdIndex_ >= 0) return;
    Placement at = PlaceAgent(a, a.transform().position());
    if (!at.inst || !Join(a, at)) return;
    if (a.updatePosition) WriteTransform(a);
    if (a.hasDestination_ && !RequestTarget(a)) ClearPath(a);
  }

  // Moves an attached agent to the mesh point nearest `position`, keeping its path.
  void Teleport(NavAgent& a, Vec3 position) {
    Placement at = PlaceAgent(a, position);
    Leave(a);
    if (!at.inst || !Join(a, at)) return;
    if (a.hasDestination_ && !RequestTarget(a)) ClearPath(a);
  }

  // A small move of the object (a physics push, mostly: bodies part overlapping fighters a
  // little every step) slides the agent along the mesh to there and keeps its corridor, its
  // wall boundary and its velocity. Leaving the crowd and joining again would throw all of
  // that away and search the whole path anew, for a move of a few centimetres. False when the
  // move is too far for a slide or the agent is not walking the mesh: then it teleports.
  // An agent that coasts this frame takes the push into its coast instead (see Coast).
  bool Slide(NavAgent& a, Vec3 position, uint32_t frameIndex, float dt) {
    if (DistanceXZ(position, a.position_) > AgentRadius(a)) return false;
    Instance* inst = Find(a.instance_);
    if (!inst || a.crowdIndex_ < 0) return false;
    dtCrowdAgent* ag = inst->crowd->getEditableAgent(a.crowdIndex_);
    if (!ag || ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
    const float to[3] = {position.x, position.y, position.z};
    const Vec3 stood = a.position_;
    a.position_ = position;  // where it is judged from this frame
    if (dt > 0 && Coasts(a, *ag, frameIndex, dt)) {
      dtVcopy(ag->npos, to);
      return true;
    }
    a.position_ = stood;
    if (!ag->corridor.movePosition(to, inst->query, inst->crowd->getFilter(ag->params.queryFilterType)))
      return false;
    dtVcopy(ag->npos, ag->corridor.getPos());
    a.position_ = ToVec(ag->npos);
    return true;
  }

  static bool SamePoint(const float* p, const float* q) { return p[0] == q[0] && p[1] == q[1] && p[2] == q[2]; }

  static float DistanceXZ(Vec3 p, Vec3 q) {
    const float dx = p.x - q.x, dz = p.z - q.z;
    return std::sqrt(dx * dx + dz * dz);
  }

  void Settle(NavAgent& a, float dt) {
    Instance* inst = Find(a.instance_);
    const dtCrowdAgent* ag = inst->crowd->getAgent(a.crowdIndex_);
    a.position_ = ToVec(ag->npos);
    a.velocity_ = ToVec(ag->vel);

    if (a.hasDestination_) {
      const float stop = std::max(a.stoppingDistance, kArrivalEpsilon);
      if (a.arrived_) {
        a.remaining_ = Distance(a.position_, a.target_);
        // Pushed away by others: walk back.
        if (a.remaining_ > stop + AgentRadius(a)) RequestTarget(a);
      } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        float d = 0;
        const float* from = ag->npos;
        bool reachesEnd = false;
        for (int i = 0; i < ag->ncorners; ++i) {
          d += Length3(from, &ag->cornerVerts[i * 3]);
          from = &ag->cornerVerts[i * 3];
          if (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) reachesEnd = true;
        }
        if (!reachesEnd) d += Length3(from, ag->corridor.getTarget());
        a.remaining_ = d;
        if (d <= stop) {
          a.arrived_ = true;
          const float still[3] = {0, 0, 0};
          inst->crowd->requestMoveVelocity(a.crowdIndex_, still);
          a.steeredSinceRequest_ = false;
        }
      } else {
        a.remaining_ = Distance(a.position_, a.target_);
      }
    }

    if (a.updatePosition) WriteTransform(a);
    const Vec3 flat{a.velocity_.x, 0, a.velocity_.z};
    if (a.updateRotation && flat.SqrLength() > 1e-4f && dt > 0) {
      Transform& t = a.transform();
      const Quat goal = Quat::LookRotation(flat.Normalized());
      const Quat now = t.rotation();
      const float angle = Angle(now, goal);
      const float step = a.angularSpeed * dt;
      t.SetRotation(angle <= step || angle <= 0 ? goal : Nlerp(now, goal, step / angle));
      if (a.updatePosition) a.writtenVersion_ = t.version();
    }
  }
};

NavigationSystem::NavigationSystem(Scene& scene) : SceneService(scene), impl_(std::make_unique<Impl>(scene)) {}
NavigationSystem::~NavigationSystem() = default;

NavBuildSettings NavigationSystem::GetSettingsByID(int32_t agentTypeID) const {
  return FindNavBuildSettings(impl_->settings(), agentTypeID);
}

std::shared_ptr<NavMeshData> NavigationSystem::BuildNavMeshData(const NavBuildSettings& settings,
                                                                const std::vector<NavBuildSource>& sources,
                                                                const Bounds& box) {
  auto data = std::make_shared<NavMeshData>();
  if (!impl_->BuildInto(*data, settings, sources, box)) return nullptr;
  return data;
}

bool NavigationSystem::UpdateNavMeshData(NavMeshData& data, const NavBuildSettings& settings,
                                         const std::vector<NavBuildSource>& sources, const Bounds& box) {
  return impl_->BuildInto(data, settings, sources, box);
}

std::shared_ptr<NavAsyncOperation> NavigationSystem::UpdateNavMeshDataAsync(
    std::shared_ptr<NavMeshData> data, const NavBuildSettings& settings,
    std::vector<NavBuildSource> sources, const Bounds& box) {
  auto op = std::make_shared<NavAsyncOperation>();
  if (!data) {
    op->done_ = true;
    return op;
  }
  // The worker sees only copies: the inputs and a snapshot of the tile cache.
  Impl::Pending p;
  p.data = std::move(data);
  p.op = op;
  p.future = RunInBackground([settings, sources = std::move(sources), box, cache = impl_->cache,
                              threads = impl_->buildThreads()] {
    Impl::AsyncResult r;
    r.plan = nav_detail::PlanBuild(settings, sources, box);
    if (r.plan.error.empty()) r.tiles = nav_detail::BuildTileSet(r.plan, &cache, threads);
    return r;
  });
  impl_->pending.push_back(std::move(p));
  return op;
}

const NavBuildStats& NavigationSystem::lastBuildStats() const { return impl_->stats; }

void NavigationSystem::FrameBegin() {
  auto& pending = impl_->pending;
  // Updates of one data land in the order they were asked for, so a slow older one never
  // overwrites a newer result.
  std::vector<const NavMeshData*> waiting;
  for (auto it = pending.begin(); it != pending.end();) {
    const bool behind = std::find(waiting.begin(), waiting.end(), it->data.get()) != waiting.end();
    if (behind || it->future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      waiting.push_back(it->data.get());
      ++it;
      continue;
    }
    Impl::AsyncResult r = it->future.get();
    const std::string& error = !r.plan.error.empty() ? r.plan.error : r.tiles.error;
    if (error.empty()) {
      impl_->Apply(*it->data, r.plan, r.tiles);
      it->op->succeeded_ = true;
    } else {
      Report(error);
    }
    it->op->done_ = true;
    it = pending.erase(it);
  }
}

NavMeshInstance NavigationSystem::AddNavMeshData(std::shared_ptr<NavMeshData> data) {
  if (!data) return {};
  int maxPolys = 1;
  for (const NavTile& t : data->tiles) maxPolys = std::max(maxPolys, t.polygonCount);
  const int tileBits = BitsFor(static_cast<int>(data->tiles.size()));
  const int polyBits = BitsFor(maxPolys);
  if (tileBits + polyBits > kMaxTileAndPolyBits) {
    Report("navigation mesh data of " + std::to_string(data->tiles.size()) + " tiles with up to " +
           std::to_string(maxPolys) + " polygons each is too large for 32-bit polygon ids: " +
           "shrink the build box or change tileSize");
    return {};
  }
  auto inst = std::make_unique<Impl::Instance>();
  inst->agentTypeID = data->agentTypeID();
  inst->nav = dtAllocNavMesh();
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof(params));
  params.orig[0] = data->origin.x;
  params.orig[1] = data->origin.y;
  params.orig[2] = data->origin.z;
  params.tileWidth = data->tileWorldSize > 0 ? data->tileWorldSize : 1.0f;
  params.tileHeight = params.tileWidth;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polyBits;
  if (!inst->nav || dtStatusFailed(inst->nav->init(&params))) {
    Report("navigation: Detour refused the mesh parameters");
    return {};
  }
  for (const NavTile& t : data->tiles) {
    const int size = static_cast<int>(t.bytes->size());
    auto* copy = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    std::memcpy(copy, t.bytes->data(), t.bytes->size());
    if (dtStatusFailed(inst->nav->addTile(copy, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(copy);
      Report("navigation: tile (" + std::to_string(t.x) + ", " + std::to_string(t.z) + ") of " +
             (data->path().empty() ? std::string("the data built at run time") : data->path()) +
             " was refused by Detour; rebuild the data");
      return {};
    }
  }
  inst->crowdAgentRadius = std::max(0.1f, data->settings.agentRadius * 2.0f);
  inst->query = dtAllocNavMeshQuery();
  inst->crowd = nav_detail::MakeCrowd(impl_->crowdKind());
  if (!inst->query || dtStatusFailed(inst->query->init(inst->nav, kQueryNodes)) ||
      !inst->crowd->init(impl_->initialCrowdSize(), inst->crowdAgentRadius, inst->nav)) {
    Report("navigation: out of memory setting up a mesh instance");
    return {};
  }
  SetUpAvoidance(*inst->crowd);
  inst->filterMasks.push_back(kNavAllAreas);  // crowd slot 0 already includes every area
  inst->id = impl_->nextInstanceId++;
  inst->data = std::move(data);
  const NavMeshInstance handle{inst->id};
  impl_->instances.push_back(std::move(inst));
  // Agents a removal left behind step onto the new mesh at once.
  for (const Ref<NavAgent>& r : impl_->agents)
    if (NavAgent* a = r.get(); a && a->isActiveAndEnabled()) impl_->TryAttach(*a);
  return handle;
}

void NavigationSystem::RemoveNavMeshData(NavMeshInstance instance) {
  auto& list = impl_->instances;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& i) { return i->id == instance.id; });
  if (!instance.valid() || it == list.end()) return;
  for (const Ref<NavAgent>& r : impl_->agents)
    if (NavAgent* a = r.get(); a && a->instance_ == instance.id) impl_->Leave(*a);
  list.erase(it);
}

bool NavigationSystem::IsInUse(NavMeshInstance instance) const {
  return instance.valid() && impl_->Find(instance.id) != nullptr;
}

size_t NavigationSystem::instanceCount() const { return impl_->instances.size(); }

void NavigationSystem::ReportCounts(std::vector<std::pair<std::string, size_t>>& out) const {
  out.emplace_back("agents", impl_->agents.size());
  out.emplace_back("navigation meshes", impl_->instances.size());
}

namespace {
// Whether a tile-border edge reaches a polygon of the next tile (Detour links it once both
// tiles are in).
bool Linked(const dtMeshTile& tile, const dtPoly& poly, int edge) {
  for (unsigned int l = poly.firstLink; l != DT_NULL_LINK; l = tile.links[l].next)
    if (tile.links[l].edge == edge) return true;
  return false;
}
}  // namespace

void NavigationSystem::AppendPolygonEdges(std::vector<NavMeshEdge>& out) const {
  for (const auto& inst : impl_->instances) {
    const dtNavMesh& nav = *inst->nav;
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
      const dtMeshTile* tile = nav.getTile(t);
      if (!tile || !tile->header) continue;
      for (int p = 0; p < tile->header->polyCount; ++p) {
        const dtPoly& poly = tile->polys[p];
        if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
        for (int j = 0; j < poly.vertCount; ++j) {
          // neis: 0 for none, a link to another tile, or 1 + the neighbour's index in this tile.
          const uint16_t nei = poly.neis[j];
          const bool inTile = nei != 0 && !(nei & DT_EXT_LINK);
          if (inTile && nei - 1 < p) continue;  // drawn with the neighbour
          const float* a = &tile->verts[poly.verts[j] * 3];
          const float* b = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
          out.push_back({ToVec(a), ToVec(b), nei == 0 || (!inTile && !Linked(*tile, poly, j))});
        }
      }
    }
  }
}

bool NavigationSystem::SamplePosition(Vec3 position, float maxDistance, int32_t areaMask, NavMeshHit* hit,
                                      int32_t agentTypeID) const {
  if (!(maxDistance >= 0) || !std::isfinite(maxDistance)) return false;
  const float pos[3] = {position.x, position.y, position.z};
  const float reach = std::max(maxDistance, 1e-3f);
  const float ext[3] = {reach, reach, reach};
  float best = std::numeric_limits<float>::infinity();
  for (const auto& inst : impl_->instances) {
    if (agentTypeID >= 0 && inst->agentTypeID != agentTypeID) continue;
    const NearestPolyQuery q = Impl::Nearest(*inst, pos, ext, areaMask);
    if (!q.ref || q.distance > maxDistance || q.distance >= best) continue;
    best = q.distance;
    if (hit) {
      const dtMeshTile* tile = nullptr;
      const dtPoly* poly = nullptr;
      inst->nav->getTileAndPolyByRefUnsafe(q.ref, &tile, &poly);
      hit->position = ToVec(q.point);
      hit->distance = q.distance;
      hit->area = AreaIndexOf(poly->getArea());
    }
  }
  return best <= maxDistance;
}

bool NavigationSystem::FindPath(Vec3 from, Vec3 to, int32_t areaMask, std::vector<Vec3>& corners,
                                int32_t agentTypeID) const {
  corners.clear();
  const float start[3] = {from.x, from.y, from.z}, end[3] = {to.x, to.y, to.z};
  const float ext[3] = {2.0f, 4.0f, 2.0f};
  dtQueryFilter filter;
  filter.setIncludeFlags(IncludeFlags(areaMask));
  for (const auto& inst : impl_->instances) {
    if (agentTypeID >= 0 && inst->agentTypeID != agentTypeID) continue;
    const NearestPolyQuery a = Impl::Nearest(*inst, start, ext, areaMask);
    const NearestPolyQuery b = Impl::Nearest(*inst, end, ext, areaMask);
    if (!a.ref || !b.ref) continue;
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    if (dtStatusFailed(inst->query->findPath(a.ref, b.ref, a.point, b.point, &filter, polys.data(),
                                             &count, kMaxPathPolys)) || count == 0)
      continue;
    const bool complete = polys[count - 1] == b.ref;
    float target[3];
    dtVcopy(target, b.point);
    if (!complete) inst->query->closestPointOnPoly(polys[count - 1], b.point, target, nullptr);
    std::vector<float> straight(kMaxPathPolys * 3);
    int n = 0;
    inst->query->findStraightPath(a.point, target, polys.data(), count, straight.data(), nullptr,
                                  nullptr, &n, kMaxPathPolys);
    for (int i = 0; i < n; ++i) corners.push_back(ToVec(&straight[i * 3]));
    return complete;
  }
  return false;
}

void NavigationSystem::AfterUpdate() {
  const float dt = scene().time().deltaTime();
  auto& agents = impl_->agents;
  agents.erase(std::remove_if(agents.begin(), agents.end(), [](const Ref<NavAgent>& r) { return !r; }),
               agents.end());
  impl_->ReadAvoidanceDetail();
  const uint32_t frame = impl_->frame++;
  auto& live = impl_->live;
  live.clear();
  for (const Ref<NavAgent>& r : agents) live.push_back(r.get());
  for (NavAgent* agent : live) {
    NavAgent& a = *agent;
    if (a.crowdIndex_ < 0) {
      impl_->TryAttach(a);
      continue;
    }
    if (a.updatePosition && a.transform().version() != a.writtenVersion_) {
      // Someone else moved the object. A write of the agent's own position (physics syncing
      // a body, say) is not a move.
      const Vec3 movedTo = a.transform().position();
      if (Distance(movedTo, a.position_) > 1e-3f && !impl_->Slide(a, movedTo, frame, dt))
        impl_->Teleport(a, movedTo);
      a.writtenVersion_ = a.transform().version();
      a.writtenPosition_ = movedTo;  // where the object stands now
    }
  }
  // The crowd leaves out agents that are not walking, so the ones that skip their steering
  // this frame are marked so for the crowd's step (they stay in its neighbour grid, and the
  // others still steer around them) and walk on by themselves after it. Marked only now:
  // an agent joining above may have moved every agent to a bigger crowd.
  auto& coasting = impl_->coasting;
  coasting.clear();
  for (NavAgent* agent : live) {
    NavAgent& a = *agent;
    if (a.crowdIndex_ < 0) continue;
    Impl::Instance* inst = impl_->Find(a.instance_);
    dtCrowdAgent* ag = inst->crowd->getEditableAgent(a.crowdIndex_);
    if (dt > 0 && impl_->Coasts(a, *ag, frame, dt)) {
      ag->state = DT_CROWDAGENT_STATE_INVALID;
      coasting.push_back({inst, ag});
      continue;
    }
    if (dt > 0) a.steeredSinceRequest_ = true;
    const dtCrowdAgentParams params = impl_->Params(*inst, a, ag);
    inst->crowd->updateAgentParameters(a.crowdIndex_, &params);
  }
  if (dt > 0)
    for (const auto& inst : impl_->instances) inst->crowd->update(dt);
  for (auto [inst, ag] : coasting) {
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    impl_->Coast(*inst, *ag, dt);
  }
  for (NavAgent* a : live)
    if (a->crowdIndex_ >= 0) impl_->Settle(*a, dt);
}

void NavigationSystem::Register(NavAgent& agent) {
  auto& agents = impl_->agents;
  if (std::find(agents.begin(), agents.end(), Ref<NavAgent>(agent)) == agents.end())
    agents.push_back(Ref<NavAgent>(agent));
  impl_->TryAttach(agent);
}

void NavigationSystem::Unregister(NavAgent& agent) {
  impl_->ClearPath(agent);
  impl_->Leave(agent);
  auto& agents = impl_->agents;
  agents.erase(std::remove(agents.begin(), agents.end(), Ref<NavAgent>(agent)), agents.end());
}

bool NavigationSystem::SetDestination(NavAgent& agent, Vec3 target) {
  if (agent.crowdIndex_ < 0) return false;
  // The point it already walks to: the path stands. Routines that repeat their destination
  // every few frames would otherwise pay a path search each time, and the walk would start
  // over from a fresh path. Only a request the crowd gave up on is tried again.
  if (agent.hasDestination_ && target == agent.requested_ && impl_->TargetStands(agent)) return true;
  agent.requested_ = target;
  agent.hasDestination_ = true;
  if (impl_->RequestTarget(agent)) return true;
  impl_->ClearPath(agent);
  return false;
}

void NavigationSystem::ResetPath(NavAgent& agent) { impl_->ClearPath(agent); }

bool NavigationSystem::Warp(NavAgent& agent, Vec3 position) {
  if (!agent.isActiveAndEnabled()) return false;
  Impl::Placement at = impl_->PlaceAgent(agent, position);
  if (!at.inst) return false;
  impl_->ClearPath(agent);
  impl_->Leave(agent);
  if (!impl_->Join(agent, at)) return false;
  impl_->WriteTransform(agent);
  return true;
}

}  // namespace cb
