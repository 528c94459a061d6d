// NavAgent: moving on the mesh, stopping, steering around one another, Warp, switched-off
// position updates, enabling and disabling, and mesh instances coming and going.
#include <gtest/gtest.h>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_settings.h"
#include "nav_fixture.h"

namespace cb::test {
namespace {

const Bounds kBox = BoxAround({0, 0, 0}, {60, 20, 60});

struct AgentScene : ::testing::Test {
  Scene scene;
  NavigationSystem& nav = scene.Service<NavigationSystem>();
  NavMeshInstance instance;

  void SetUp() override {
    AddGround(scene, {0, 0, 0}, 40, 40);
    AddBlock(scene, {0, 1, 0}, {8, 2, 8}, "Obstacle");
    instance = nav.AddNavMeshData(Build(scene, kBox));
    ASSERT_TRUE(instance.valid());
  }

  NavAgent& Spawn(Vec3 at, const char* name = "Fighter") {
    SceneObject& o = scene.CreateObject(name);
    o.transform().SetPosition(at);
    return o.AddComponent<NavAgent>();
  }

  // Runs until the agent stopped near its destination or `seconds` ran out.
  void RunUntilStopped(NavAgent& a, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      scene.RunFrame(kFrame);
      if (a.remainingDistance() <= a.stoppingDistance + 0.02f && a.velocity().Length() < 0.05f) return;
    }
  }
};

TEST_F(AgentScene, ReachesItsDestinationAroundTheObstacleAndStopsWithinStoppingDistance) {
  for (float stopping : {0.0f, 1.5f}) {
    NavAgent& a = Spawn({0, 0, -12});
    a.stoppingDistance = stopping;
    a.speed = 5;
    ASSERT_TRUE(a.isOnNavMesh());
    ASSERT_TRUE(a.SetDestination({0, 0, 12}));
    EXPECT_TRUE(a.hasPath());
    EXPECT_NEAR(a.destination().z, 12, 0.05f);

    float closestToCentre = 100;
    for (int i = 0; i < 600; ++i) {
      scene.RunFrame(kFrame);
      Vec3 p = a.transform().position();
      closestToCentre = std::min(closestToCentre, std::max(std::fabs(p.x), std::fabs(p.z)));
      EXPECT_LE(a.velocity().Length(), a.speed + 1e-3f);
    }
    const Vec3 end = a.transform().position();
    const float gap = Distance(end, a.destination());
    EXPECT_LE(gap, stopping + 0.1f) << "stopping distance " << stopping;
    EXPECT_GE(gap, stopping - 0.25f) << "stops at the stopping distance, not beyond";
    EXPECT_GE(closestToCentre, 4.3f) << "never walks through the obstacle";
    EXPECT_LT(a.velocity().Length(), 0.05f);
    EXPECT_LE(a.remainingDistance(), stopping + 0.1f);
    // It faced its motion: forward points roughly along +z at the end of the walk.
    EXPECT_GT(a.transform().forward().z, 0.3f);
    scene.Destroy(&a.sceneObject());
  }
}

TEST_F(AgentScene, CrowdSteersAgentsAroundOneAnother) {
  NavAgent& a = Spawn({-10, 0, -12}, "A");
  NavAgent& b = Spawn({10, 0, -12}, "B");
  ASSERT_TRUE(a.SetDestination({10, 0, -12}));
  ASSERT_TRUE(b.SetDestination({-10, 0, -12}));
  float closest = 100;
  for (int i = 0; i < 480; ++i) {
    scene.RunFrame(kFrame);
    closest = std::min(closest, Distance(a.transform().position(), b.transform().position()));
  }
  EXPECT_GT(closest, 0.8f) << "two agents of radius 0.5 walked through each other";
  EXPECT_LT(Distance(a.transform().position(), {10, 0, -12}), 0.5f);
  EXPECT_LT(Distance(b.transform().position(), {-10, 0, -12}), 0.5f);
}

// Steering samples finely near the scene's avoidance focus, as every agent did before there
// was one, and coarsely far from it: a different walk, but still one that passes the other
// agent and arrives.
TEST(NavAgentAvoidance, FineNearTheFocusCoarseFarFromItAndBothPassEachOther) {
  enum class Focus { None, Near, Far };
  struct Walk {
    std::vector<Vec3> trace;
    float closest = 100;
  };
  auto walk = [](Focus focus) {
    Scene scene;
    AddGround(scene, {0, 0, 0}, 40, 40);
    scene.Service<NavigationSystem>().AddNavMeshData(Build(scene, kBox));
    if (focus != Focus::None) {
      SceneObject& watched = scene.CreateObject("Player");
      watched.transform().SetPosition(focus == Focus::Near ? Vec3{0, 0, 5} : Vec3{0, 0, 500});
      scene.CreateObject("Settings").AddComponent<NavSettings>().avoidanceFocus = watched;
    }
    NavAgent* agents[2] = {};
    for (int i = 0; i < 2; ++i) {
      SceneObject& o = scene.CreateObject("Fighter");
      o.transform().SetPosition({i ? 10.0f : -10.0f, 0, 0});
      agents[i] = &o.AddComponent<NavAgent>();
      EXPECT_TRUE(agents[i]->SetDestination({i ? -10.0f : 10.0f, 0, 0.3f}));
    }
    Walk w;
    for (int f = 0; f < 480; ++f) {
      scene.RunFrame(kFrame);
      for (NavAgent* a : agents) w.trace.push_back(a->transform().position());
      w.closest = std::min(w.closest, Distance(agents[0]->transform().position(), agents[1]->transform().position()));
    }
    EXPECT_LT(Distance(agents[0]->transform().position(), {10, 0, 0.3f}), 0.5f);
    EXPECT_LT(Distance(agents[1]->transform().position(), {-10, 0, 0.3f}), 0.5f);
    EXPECT_GT(w.closest, 0.8f) << "two agents of radius 0.5 walked through each other";
    return w;
  };
  const Walk unfocused = walk(Focus::None), near = walk(Focus::Near), far = walk(Focus::Far);
  EXPECT_EQ(near.trace, unfocused.trace);
  EXPECT_NE(far.trace, unfocused.trace);
}

// Far from the focus an agent is steered only every few frames and walks on by itself in
// between: its steps neither jump nor stall (no stutter on screen), it keeps off the obstacle
// and still comes to rest at its stopping distance.
TEST_F(AgentScene, FarFromTheFocusItWalksSmoothlyAroundTheObstacleAndStopsOnTime) {
  SceneObject& watched = scene.CreateObject("Player");
  watched.transform().SetPosition({0, 0, 500});
  scene.CreateObject("Settings").AddComponent<NavSettings>().avoidanceFocus = watched;
  for (float stopping : {0.0f, 1.5f}) {
    NavAgent& a = Spawn({0, 0, -12});
    a.stoppingDistance = stopping;
    a.speed = 5;
    ASSERT_TRUE(a.SetDestination({0, 0, 12}));
    float closestToCentre = 100, lastStep = 0, worstStep = 0, worstChange = 0;
    Vec3 p = a.transform().position();
    for (int i = 0; i < 600; ++i) {
      scene.RunFrame(kFrame);
      const Vec3 next = a.transform().position();
      const float step = Distance(next, p);
      worstStep = std::max(worstStep, step);
      worstChange = std::max(worstChange, std::fabs(step - lastStep));
      lastStep = step;
      p = next;
      closestToCentre = std::min(closestToCentre, std::max(std::fabs(p.x), std::fabs(p.z)));
    }
    EXPECT_LE(worstStep, a.speed * kFrame + 1e-3f) << "stopping distance " << stopping;
    // The speed changes by at most the acceleration's worth each frame (8 per s squared).
    EXPECT_LE(worstChange, 1.5f * a.acceleration * kFrame * kFrame + 1e-3f) << "stopping distance " << stopping;
    const float gap = Distance(p, a.destination());
    EXPECT_LE(gap, stopping + 0.1f) << "stopping distance " << stopping;
    EXPECT_GE(gap, stopping - 0.25f) << "stops at the stopping distance, not beyond";
    EXPECT_GE(closestToCentre, 4.3f) << "never walks through the obstacle";
    EXPECT_LT(a.velocity().Length(), 0.05f);
    scene.Destroy(&a.sceneObject());
  }
}

// Far walkers whose winding way takes the crowd's full path search wait for it while they
// take turns at steering, and every one of them still gets through and arrives.
TEST(NavAgentFarWalkers, ThroughAWindingWayEveryOneArrives) {
  Scene scene;
  AddGround(scene, {0, 0, 0}, 40, 40);
  for (int w = 0; w < 4; ++w)  // open at one end, then the other
    AddBlock(scene, {w % 2 ? 3.0f : -3.0f, 1, -6.0f + 4.0f * static_cast<float>(w)}, {34, 2, 1}, "Wall");
  scene.Service<NavigationSystem>().AddNavMeshData(Build(scene, kBox));
  SceneObject& watched = scene.CreateObject("Player");
  watched.transform().SetPosition({0, 0, 500});
  scene.CreateObject("Settings").AddComponent<NavSettings>().avoidanceFocus = watched;
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 16; ++i) {
    SceneObject& o = scene.CreateObject("Fighter");
    const float x = -15.0f + 2.0f * static_cast<float>(i);
    o.transform().SetPosition({x, 0, -10});
    agents.push_back(&o.AddComponent<NavAgent>());
    agents.back()->stoppingDistance = 0.5f;
    ASSERT_TRUE(agents.back()->SetDestination({x, 0, 12}));
  }
  RunFrames(scene, 60 * 90);
  for (NavAgent* a : agents)
    EXPECT_LT(Distance(a->transform().position(), a->destination()), 1.0f)
        << "an agent bound for x " << a->destination().x << " stopped at " << a->transform().position().x
        << ", " << a->transform().position().z;
}

// Standing agents are steered only now and then; a walker still finds its way through them,
// they step aside without being walked through and come to rest again. Dropping the path of
// an agent that has none, as waiting loops do every frame, changes nothing.
TEST(NavAgentStanding, BystandersLetAWalkerThroughAndComeToRestWhateverTheirWaitingLoopsDo) {
  auto walk = [](bool resetEveryFrame) {
    Scene scene;
    AddGround(scene, {0, 0, 0}, 40, 40);
    scene.Service<NavigationSystem>().AddNavMeshData(Build(scene, kBox));
    auto spawn = [&](Vec3 at) {
      SceneObject& o = scene.CreateObject("Fighter");
      o.transform().SetPosition(at);
      return &o.AddComponent<NavAgent>();
    };
    NavAgent* walker = spawn({-10, 0, 0});
    std::vector<NavAgent*> bystanders = {spawn({-3, 0, 0.2f}), spawn({0, 0, -0.3f}), spawn({3, 0, 0})};
    EXPECT_TRUE(walker->SetDestination({10, 0, 0.3f}));
    std::vector<Vec3> trace;
    float closest = 100;
    for (int f = 0; f < 480; ++f) {
      if (resetEveryFrame)
        for (NavAgent* b : bystanders) b->ResetPath();
      scene.RunFrame(kFrame);
      for (NavAgent* b : bystanders) {
        closest = std::min(closest, Distance(walker->transform().position(), b->transform().position()));
        trace.push_back(b->transform().position());
      }
      trace.push_back(walker->transform().position());
    }
    EXPECT_LT(Distance(walker->transform().position(), {10, 0, 0.3f}), 0.5f);
    EXPECT_GT(closest, 0.8f) << "the walker went through a bystander of radius 0.5";
    for (NavAgent* b : bystanders) EXPECT_LT(b->velocity().Length(), 0.05f) << "still drifting";
    return trace;
  };
  EXPECT_EQ(walk(false), walk(true));
}

// Whatever watches the transform (physics syncing a body) sees a standing agent's object as
// still: the agent writes it only when it moves.
TEST_F(AgentScene, AStandingAgentLeavesItsObjectsTransformUntouched) {
  NavAgent& a = Spawn({0, 0, -12});
  RunFrames(scene, 2);
  const uint32_t standing = a.transform().version();
  RunFrames(scene, 30);
  EXPECT_EQ(a.transform().version(), standing);
  ASSERT_TRUE(a.SetDestination({0, 0, 12}));
  RunFrames(scene, 2);
  EXPECT_NE(a.transform().version(), standing) << "walking moves it";
}

TEST_F(AgentScene, ResetPathStopsAndOffMeshDestinationsAreRefused) {
  NavAgent& a = Spawn({0, 0, -12});
  ASSERT_TRUE(a.SetDestination({0, 0, 12}));
  RunFrames(scene, 30);
  a.ResetPath();
  EXPECT_FALSE(a.hasPath());
  EXPECT_EQ(a.remainingDistance(), 0);
  RunFrames(scene, 60);
  const Vec3 held = a.transform().position();
  RunFrames(scene, 30);
  EXPECT_LT(Distance(held, a.transform().position()), 0.01f);

  EXPECT_FALSE(a.SetDestination({0, 0, 200})) << "no mesh anywhere near";
  EXPECT_FALSE(a.hasPath());
  // A destination a little off the mesh walks to the nearest mesh point.
  EXPECT_TRUE(a.SetDestination({0, 0, 21}));
  EXPECT_NEAR(a.destination().z, 19.5f, 0.3f);
}

TEST_F(AgentScene, WarpPutsAgentAndObjectOnTheNearestMeshPointAndDropsThePath) {
  NavAgent& a = Spawn({0, 0, -12});
  ASSERT_TRUE(a.SetDestination({0, 0, 12}));
  RunFrames(scene, 10);
  ASSERT_TRUE(a.Warp({15, 0.3f, 15}));
  EXPECT_FALSE(a.hasPath());
  EXPECT_LT(Distance(a.transform().position(), {15, 0, 15}), 0.2f);
  EXPECT_LT(Distance(a.nextPosition(), a.transform().position()), 1e-4f);
  RunFrames(scene, 30);
  EXPECT_LT(Distance(a.transform().position(), {15, 0, 15}), 0.2f) << "no path: stays";

  const Vec3 before = a.transform().position();
  EXPECT_FALSE(a.Warp({0, 0, 300})) << "no mesh there";
  EXPECT_EQ(a.transform().position(), before);
}

TEST_F(AgentScene, SwitchedOffUpdatesLeaveTheTransformToItsCaller) {
  NavAgent& a = Spawn({0, 0, -12});
  a.updatePosition = false;
  a.updateRotation = false;
  const Quat turned = Quat::Euler(0, 90, 0);
  a.transform().SetRotation(turned);
  const Vec3 placed = a.transform().position();  // snapped onto the mesh when it was enabled
  const Quat facing = a.transform().rotation();
  ASSERT_TRUE(a.SetDestination({10, 0, -12}));
  RunFrames(scene, 60);
  // The agent moved on its own; the object stayed where it was put.
  EXPECT_GT(a.nextPosition().x, 2.0f);
  EXPECT_EQ(a.transform().position(), placed);
  EXPECT_EQ(a.transform().rotation(), facing);

  // A routine carries the object somewhere, then warps the agent there and switches back on.
  a.transform().SetPosition({-15, 0, 15});
  RunFrames(scene, 5);
  ASSERT_TRUE(a.Warp(a.transform().position()));
  a.updatePosition = true;
  a.updateRotation = true;
  RunFrames(scene, 5);
  EXPECT_LT(Distance(a.transform().position(), {-15, 0, 15}), 0.2f);
  EXPECT_LT(Distance(a.nextPosition(), a.transform().position()), 1e-4f);
}

TEST_F(AgentScene, MovingTheObjectWhileUpdatesAreOnMovesTheAgentWithIt) {
  NavAgent& a = Spawn({0, 0, -12});
  RunFrames(scene, 2);
  a.transform().SetPosition({12, 0, 12});
  RunFrames(scene, 1);
  EXPECT_LT(Distance(a.nextPosition(), {12, 0, 12}), 0.2f);
  EXPECT_LT(Distance(a.transform().position(), {12, 0, 12}), 0.2f);
}

// Bodies parting overlapping fighters nudge them a few centimetres every step: the agent goes
// along with the nudge, keeps its path, and a nudge into a wall stops at the wall. So whether
// it is steered every frame, coasts between steerings (far from the watched object, where a
// push goes into its coast), or stands still.
TEST_F(AgentScene, SmallNudgesMoveTheAgentAlongTheMeshAndKeepItsPath) {
  SceneObject& watched = scene.CreateObject("Player");
  watched.transform().SetPosition({0, 0, 500});
  NavSettings& settings = scene.CreateObject("Settings").AddComponent<NavSettings>();
  struct Case {
    const char* name;
    bool farFromTheFocus, walks;
    Vec3 start;
  };
  for (const Case& c : {Case{"steered every frame", false, true, {-6, 0, -12}},
                        Case{"coasting", true, true, {-6, 0, -12}}, Case{"standing", true, false, {-6, 0, 0}}}) {
    SCOPED_TRACE(c.name);
    settings.avoidanceFocus = c.farFromTheFocus ? Ref<SceneObject>(watched) : Ref<SceneObject>();
    NavAgent& a = Spawn(c.start);
    a.speed = 3;
    if (c.walks) ASSERT_TRUE(a.SetDestination({-6, 0, 12}));
    RunFrames(scene, 5);
    const Vec3 destination = a.destination();
    float closestToCentre = 100, deepest = -100;
    for (int i = 0; i < 240; ++i) {
      const Vec3 before = a.transform().position();
      a.transform().SetPosition(before + Vec3{0.05f, 0, 0});  // towards the obstacle
      scene.RunFrame(kFrame);
      const Vec3 p = a.transform().position();
      closestToCentre = std::min(closestToCentre, std::max(std::fabs(p.x), std::fabs(p.z)));
      if (i == 0) EXPECT_NEAR(p.x, before.x + 0.05f, 0.03f) << "the nudge moved the agent";
      deepest = std::max(deepest, p.x);
      if (!c.walks) continue;
      ASSERT_TRUE(a.hasPath()) << "frame " << i;
      EXPECT_EQ(a.destination(), destination);
    }
    EXPECT_GE(closestToCentre, 4.3f) << "nudged through the obstacle's wall";
    if (c.walks) {
      RunFrames(scene, 600);
      EXPECT_LT(Distance(a.transform().position(), destination), 0.3f);
    } else {
      // The mesh ends 4.67 from the obstacle's centre, its walls less the agents' radius.
      EXPECT_LE(deepest, -4.6f) << "pushed into the wall, even for a frame";
      EXPECT_GE(a.transform().position().x, -4.75f) << "pushed up to the wall";
    }
    scene.Destroy(&a.sceneObject());
  }
}

TEST_F(AgentScene, DisabledAgentsNeitherMoveNorKeepAPathAndSnapToTheMeshWhenEnabled) {
  NavAgent& a = Spawn({0, 0, -12});
  ASSERT_TRUE(a.SetDestination({0, 0, 12}));
  RunFrames(scene, 10);
  a.SetEnabled(false);
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_FALSE(a.hasPath());
  EXPECT_FALSE(a.SetDestination({0, 0, 12}));
  const Vec3 held = a.transform().position();
  RunFrames(scene, 60);
  EXPECT_EQ(a.transform().position(), held);

  // A spawner puts the object a little above the ground and enables the agent again.
  a.transform().SetPosition({5, 0.4f, -15});
  a.SetEnabled(true);
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_FALSE(a.hasPath());
  EXPECT_NEAR(a.transform().position().y, 0.0f, 0.02f) << "stands on the floor";
  RunFrames(scene, 30);
  EXPECT_LT(Distance(a.transform().position(), {5, 0, -15}), 0.2f);

  // Far from any mesh an agent stays off it.
  NavAgent& lost = Spawn({0, 0, 300});
  EXPECT_FALSE(lost.isOnNavMesh());
  RunFrames(scene, 3);
  EXPECT_EQ(lost.transform().position(), Vec3(0, 0, 300));
}

TEST_F(AgentScene, ReplacingTheMeshKeepsAgentsAndTheirDestinations) {
  NavAgent& a = Spawn({0, 0, -12});
  ASSERT_TRUE(a.SetDestination({15, 0, 15}));
  RunFrames(scene, 20);
  // What a level's rebuild does: remove the old instance, add the new one.
  nav.RemoveNavMeshData(instance);
  EXPECT_FALSE(a.isOnNavMesh());
  const Vec3 held = a.transform().position();
  RunFrames(scene, 10);
  EXPECT_EQ(a.transform().position(), held);
  instance = nav.AddNavMeshData(Build(scene, kBox));
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_TRUE(a.hasPath());
  RunUntilStopped(a, 15);
  EXPECT_LT(Distance(a.transform().position(), {15, 0, 15}), 0.2f);
}

TEST(NavAgentCapacity, AgentsBeyondTheCrowdSizeWaitOffTheMeshForARoom) {
  Scene scene;
  scene.CreateObject("Settings").AddComponent<NavSettings>().maxAgentsPerMesh = 2;
  AddGround(scene, {0, 0, 0}, 20, 20);
  scene.Service<NavigationSystem>().AddNavMeshData(Build(scene, BoxAround({0, 0, 0}, {30, 10, 30})));
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 3; ++i) {
    SceneObject& o = scene.CreateObject("Fighter");
    o.transform().SetPosition({static_cast<float>(i) * 2, 0, 0});
    agents.push_back(&o.AddComponent<NavAgent>());
  }
  EXPECT_TRUE(agents[0]->isOnNavMesh());
  EXPECT_TRUE(agents[1]->isOnNavMesh());
  EXPECT_FALSE(agents[2]->isOnNavMesh());
  agents[0]->SetEnabled(false);
  RunFrames(scene, 1);
  EXPECT_TRUE(agents[2]->isOnNavMesh());
}

// Without a size in the scene the crowd grows: every agent of a scene larger than the first
// crowd gets onto the mesh, and those already walking keep their places and destinations.
TEST(NavAgentCapacity, WithoutASizeTheCrowdGrowsAndKeepsItsWalkers) {
  Scene scene;
  AddGround(scene, {0, 0, 0}, 60, 60);
  scene.Service<NavigationSystem>().AddNavMeshData(Build(scene, BoxAround({0, 0, 0}, {70, 10, 70})));
  const int count = kInitialCrowdSize + 44;
  std::vector<NavAgent*> agents;
  for (int i = 0; i < count; ++i) {
    SceneObject& o = scene.CreateObject("Fighter");
    o.transform().SetPosition({static_cast<float>(i % 20) * 2.5f - 24, 0, static_cast<float>(i / 20) * 2.5f - 24});
    agents.push_back(&o.AddComponent<NavAgent>());
    if (i == 0) ASSERT_TRUE(agents[0]->SetDestination({24, 0, 24}));
    if (i == 0) RunFrames(scene, 30);
  }
  const Vec3 walkedTo = agents[0]->transform().position();
  for (NavAgent* a : agents) EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_TRUE(agents[0]->hasPath());
  EXPECT_NEAR(agents[0]->destination().x, 24, 0.05f);
  EXPECT_EQ(agents[0]->transform().position(), walkedTo) << "the move across keeps the place";
  const float left = Distance(walkedTo, agents[0]->destination());
  RunFrames(scene, 30);
  EXPECT_LT(Distance(agents[0]->transform().position(), agents[0]->destination()), left - 0.3f) << "and it walks on";
}

}  // namespace
}  // namespace cb::test

namespace cb::test {
namespace {

// Two runs of the same scene move a small crowd along exactly the same positions.
TEST(NavAgentDeterminism, SameSceneSameSteps) {
  auto run = [] {
    Scene scene;
    AddGround(scene, {0, 0, 0}, 40, 40);
    AddBlock(scene, {0, 1, 0}, {8, 2, 8});
    scene.Service<NavigationSystem>().AddNavMeshData(Build(scene, BoxAround({0, 0, 0}, {60, 20, 60})));
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 6; ++i) {
      SceneObject& o = scene.CreateObject("Fighter");
      o.transform().SetPosition({-6.0f + 2.0f * static_cast<float>(i), 0, -12});
      agents.push_back(&o.AddComponent<NavAgent>());
      agents.back()->SetDestination({6.0f - 2.0f * static_cast<float>(i), 0, 12});
    }
    std::vector<Vec3> trace;
    for (int f = 0; f < 240; ++f) {
      scene.RunFrame(kFrame);
      for (NavAgent* a : agents) trace.push_back(a->transform().position());
    }
    return trace;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace cb::test
