// The two crowd loops (Detour's and the engine's) in the same small scenes: each walks agents
// round walls and round each other, stops them where they should, lets a walker through
// standing agents and repeats itself step for step. Also the engine crowd's neighbour grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "engine/nav/agent_grid.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_settings.h"
#include "nav_fixture.h"

namespace cb::test {
namespace {

using nav_detail::AgentGrid;
using nav_detail::AgentNeighbour;

const Bounds kBox = BoxAround({0, 0, 0}, {60, 20, 60});

struct CrowdScene {
  Scene scene;
  explicit CrowdScene(NavCrowdSteering steering, bool obstacle = true) {
    scene.CreateObject("Settings").AddComponent<NavSettings>().crowdSteering = steering;
    AddGround(scene, {0, 0, 0}, 40, 40);
    if (obstacle) AddBlock(scene, {0, 1, 0}, {8, 2, 8}, "Obstacle");
    scene.Service<NavigationSystem>().AddNavMeshData(Build(scene, kBox));
  }
  NavAgent& Spawn(Vec3 at) {
    SceneObject& o = scene.CreateObject("Fighter");
    o.transform().SetPosition(at);
    return o.AddComponent<NavAgent>();
  }
};

float DistanceXZ(Vec3 p, Vec3 q) { return std::hypot(p.x - q.x, p.z - q.z); }

// How far inside the 8 x 8 obstacle's footprint a point lies (negative: outside).
float IntoObstacle(Vec3 p) { return 4.0f - std::max(std::fabs(p.x), std::fabs(p.z)); }

struct CrowdSteering : ::testing::TestWithParam<NavCrowdSteering> {};

TEST_P(CrowdSteering, WalksRoundTheWallAndStopsAtItsStoppingDistance) {
  for (float stopping : {0.0f, 1.5f}) {
    CrowdScene s(GetParam());
    NavAgent& a = s.Spawn({0, 0, -12});
    a.stoppingDistance = stopping;
    ASSERT_TRUE(a.SetDestination({0, 0, 12}));
    float deepest = -100;
    for (int i = 0; i < 600; ++i) {
      s.scene.RunFrame(kFrame);
      deepest = std::max(deepest, IntoObstacle(a.transform().position()));
      EXPECT_LE(a.velocity().Length(), a.speed + 1e-3f);
    }
    const float gap = Distance(a.transform().position(), a.destination());
    EXPECT_LE(gap, stopping + 0.1f) << "stopping distance " << stopping;
    EXPECT_GE(gap, stopping - 0.25f) << "stops at the stopping distance, not beyond";
    EXPECT_LT(deepest, -0.3f) << "walked into the obstacle";
    EXPECT_LT(a.velocity().Length(), 0.05f);
  }
}

// Two files of six swap sides through the gap beside the obstacle: nobody walks through
// anybody or into the wall, and everyone arrives.
TEST_P(CrowdSteering, TwoFilesPassThroughEachOtherBesideTheWall) {
  CrowdScene s(GetParam());
  std::vector<NavAgent*> agents;
  std::vector<Vec3> goals;
  for (int i = 0; i < 12; ++i) {
    const bool left = i < 6;
    const float z = -1.0f + 2.0f * static_cast<float>(i % 6) - 5.0f;
    agents.push_back(&s.Spawn({left ? -14.0f : 14.0f, 0, z}));
    goals.push_back({left ? 14.0f : -14.0f, 0, z});
    ASSERT_TRUE(agents.back()->SetDestination(goals.back()));
  }
  float closest = 100, deepest = -100;
  for (int f = 0; f < 900; ++f) {
    s.scene.RunFrame(kFrame);
    for (size_t i = 0; i < agents.size(); ++i) {
      const Vec3 p = agents[i]->transform().position();
      deepest = std::max(deepest, IntoObstacle(p));
      for (size_t j = i + 1; j < agents.size(); ++j)
        closest = std::min(closest, DistanceXZ(p, agents[j]->transform().position()));
    }
  }
  EXPECT_GT(closest, 0.6f) << "agents of radius 0.5 walked through each other";
  EXPECT_LT(deepest, -0.2f) << "an agent walked into the obstacle";
  for (size_t i = 0; i < agents.size(); ++i)
    EXPECT_LT(Distance(agents[i]->transform().position(), goals[i]), 1.2f) << "agent " << i;
}

// A walker finds its way through standing agents, who step aside and come to rest again.
TEST_P(CrowdSteering, BystandersLetAWalkerThroughAndComeToRest) {
  CrowdScene s(GetParam(), false);
  NavAgent& walker = s.Spawn({-10, 0, 0});
  std::vector<NavAgent*> bystanders = {&s.Spawn({-3, 0, 0.2f}), &s.Spawn({0, 0, -0.3f}), &s.Spawn({3, 0, 0})};
  ASSERT_TRUE(walker.SetDestination({10, 0, 0.3f}));
  float closest = 100;
  for (int f = 0; f < 480; ++f) {
    for (NavAgent* b : bystanders) b->ResetPath();
    s.scene.RunFrame(kFrame);
    for (NavAgent* b : bystanders)
      closest = std::min(closest, Distance(walker.transform().position(), b->transform().position()));
  }
  EXPECT_LT(Distance(walker.transform().position(), {10, 0, 0.3f}), 0.5f);
  EXPECT_GT(closest, 0.8f) << "the walker went through a bystander of radius 0.5";
  for (NavAgent* b : bystanders) EXPECT_LT(b->velocity().Length(), 0.05f) << "still drifting";
}

// More agents than the crowd's first room: the crowd grows, and two runs still take exactly
// the same steps, far walkers (coasting between steerings) included.
TEST_P(CrowdSteering, AGrowingCrowdRepeatsItselfStepForStep) {
  auto run = [] {
    CrowdScene s(GetParam());
    SceneObject& player = s.scene.CreateObject("Player");
    player.transform().SetPosition({0, 0, -16});
    s.scene.FindComponent<NavSettings>()->avoidanceFocus = player;
    s.scene.FindComponent<NavSettings>()->fineAvoidanceRadius = 8;
    std::vector<NavAgent*> agents;
    for (int i = 0; i < kInitialCrowdSize + 20; ++i) {
      agents.push_back(&s.Spawn({-18.0f + static_cast<float>(i % 24) * 1.5f, 0, 8.0f + static_cast<float>(i / 24)}));
      agents.back()->SetDestination({static_cast<float>(i % 7) - 3.0f, 0, -16});
    }
    std::vector<Vec3> trace;
    for (int f = 0; f < 120; ++f) {
      s.scene.RunFrame(kFrame);
      for (NavAgent* a : agents) trace.push_back(a->transform().position());
    }
    int onMesh = 0;
    for (NavAgent* a : agents) onMesh += a->isOnNavMesh() ? 1 : 0;
    EXPECT_EQ(onMesh, static_cast<int>(agents.size()));
    return trace;
  };
  EXPECT_EQ(run(), run());
}

INSTANTIATE_TEST_SUITE_P(BothLoops, CrowdSteering,
                         ::testing::Values(NavCrowdSteering::Detour, NavCrowdSteering::Engine),
                         [](const auto& info) { return std::string(*EnumInfoOf(info.param).NameOf(int64_t(info.param))); });

// What a search should find, worked out through every agent: those whose footprint touches
// a cell of the range box, in the order of the first such cell (rows from the low corner),
// later slots first within a cell; the first kScanLimit of them; of those, the nearest in
// range and height, nearest first, ties in the order found.
struct GridAgent {
  float p[3];
  float radius, height;
};
std::vector<std::pair<float, int>> ReferenceNeighbours(const std::vector<GridAgent>& agents, int self, float cell,
                                                      float range, int maxCount) {
  const float inverseCell = 1.0f / cell;
  auto cellOf = [&](float v) { return static_cast<int>(std::floor(v * inverseCell)); };
  const GridAgent& me = agents[static_cast<size_t>(self)];
  const int x0 = cellOf(me.p[0] - range), x1 = cellOf(me.p[0] + range);
  const int z0 = cellOf(me.p[2] - range), z1 = cellOf(me.p[2] + range);
  struct Found {
    int cz, cx, slot;
  };
  std::vector<Found> found;
  for (size_t j = 0; j < agents.size(); ++j) {
    const GridAgent& o = agents[j];
    const int ax0 = std::max(x0, cellOf(o.p[0] - o.radius)), ax1 = std::min(x1, cellOf(o.p[0] + o.radius));
    const int az0 = std::max(z0, cellOf(o.p[2] - o.radius)), az1 = std::min(z1, cellOf(o.p[2] + o.radius));
    if (ax0 <= ax1 && az0 <= az1) found.push_back({az0, ax0, static_cast<int>(j)});
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.cz != b.cz ? a.cz < b.cz : a.cx != b.cx ? a.cx < b.cx : a.slot > b.slot;
  });
  found.resize(std::min<size_t>(found.size(), AgentGrid::kScanLimit));
  std::vector<std::pair<float, int>> out;
  for (const Found& f : found) {
    const GridAgent& o = agents[static_cast<size_t>(f.slot)];
    if (f.slot == self || std::fabs(o.p[1] - me.p[1]) >= (me.height + o.height) * 0.5f) continue;
    const float dx = o.p[0] - me.p[0], dz = o.p[2] - me.p[2];
    if (dx * dx + dz * dz <= range * range) out.push_back({dx * dx + dz * dz, f.slot});
  }
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  out.resize(std::min<size_t>(out.size(), static_cast<size_t>(maxCount)));
  return out;
}

// Crowds dense (the scan stops early) and sparse, footprints over cell borders, agents at odd
// heights and two on one spot: the grid finds what the reference finds, search after search.
TEST(AgentGrid, FindsWhatASearchThroughEveryAgentFinds) {
  std::mt19937 rng(11);
  const float cell = 3.0f, range = 6.0f;
  for (float spread : {3.0f, 12.0f, 60.0f}) {
    std::uniform_real_distribution<float> ground(-spread, spread), up(0, 3), tall(1, 2.5f), wide(0.3f, 1.0f);
    std::vector<GridAgent> agents(300);
    for (GridAgent& a : agents) a = {{ground(rng), up(rng), ground(rng)}, wide(rng), tall(rng)};
    agents[5] = agents[4];
    AgentGrid grid;
    grid.Reset(static_cast<int>(agents.size()), static_cast<int>(agents.size()), cell);
    for (size_t i = 0; i < agents.size(); ++i)
      grid.Add(static_cast<int>(i), agents[i].p, agents[i].radius, agents[i].height);
    grid.Finish();
    for (int self = 0; self < static_cast<int>(agents.size()); ++self) {
      for (int maxCount : {6, 2}) {
        AgentNeighbour out[6];
        const int n = grid.Neighbours(self, agents[static_cast<size_t>(self)].p,
                                      agents[static_cast<size_t>(self)].height, range, out, maxCount);
        std::vector<std::pair<float, int>> got;
        for (int k = 0; k < n; ++k) got.push_back({out[k].distSq, out[k].index});
        ASSERT_EQ(got, ReferenceNeighbours(agents, self, cell, range, maxCount))
            << "spread " << spread << ", agent " << self << ", up to " << maxCount;
      }
    }
  }
}

// An agent at a position that is no number, or of an infinite radius, is listed in a bounded
// number of cells: the grid neither runs out of memory nor hides the others from each other.
TEST(AgentGrid, AStrayAgentNeitherFillsTheGridNorHidesTheOthers) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<GridAgent> agents = {{{0, 0, 0}, 0.5f, 2}, {{1, 0, 0}, 0.5f, 2}, {{nan, 0, nan}, 0.5f, 2},
                                         {{0, 0, 2}, inf, 2}, {{-2, 0, 0}, 0.5f, 2}};
  AgentGrid grid;
  grid.Reset(static_cast<int>(agents.size()), static_cast<int>(agents.size()), 3.0f);
  for (size_t i = 0; i < agents.size(); ++i) grid.Add(static_cast<int>(i), agents[i].p, agents[i].radius, agents[i].height);
  grid.Finish();
  AgentNeighbour out[6];
  const int n = grid.Neighbours(0, agents[0].p, 2, 6.0f, out, 6);
  std::vector<int> got;
  for (int k = 0; k < n; ++k) got.push_back(out[k].index);
  EXPECT_EQ(got, (std::vector<int>{1, 4}));
  EXPECT_EQ(grid.Neighbours(2, agents[2].p, 2, 6.0f, out, 6), 0) << "the agent that is nowhere has no neighbours";
}

}  // namespace
}  // namespace cb::test
