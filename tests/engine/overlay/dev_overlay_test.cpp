// The overlay's controls and figures, headless: pause and single steps through the real main
// loop, frame timings kept by phase in a ring, counts from the scene and its services, the
// debug-drawing switches as the renderer's draw list sees them, and the event log's tail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/main_loop.h"
#include "engine/core/scene.h"
#include "engine/overlay/dev_overlay.h"
#include "engine/overlay/engine_gizmos.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_list_builder.h"
#include "engine/render/gizmo_channels.h"
#include "tests/engine/nav/nav_fixture.h"

namespace cb {
namespace {

class Waiter : public Component {
  CB_COMPONENT(Waiter, Component)
 public:
  void Start() override { StartRoutine(Forever()); }

 private:
  Routine Forever() {
    for (;;) co_await NextFrame();
  }
};
void Waiter::Describe(TypeBuilder<Waiter>&) {}

// Runs `turns` turns of the loop; `between` is called before each turn.
void RunTurns(Scene& scene, DevOverlay& overlay, int turns, const std::function<void(int)>& between = {}) {
  LoopOptions options;
  options.runFrame = [&overlay] { return overlay.ShouldRunFrame(); };
  int turn = 0;
  RunMainLoop(scene, nullptr, options, [&] {
    if (turn == turns) return true;
    if (between) between(turn);
    ++turn;
    return false;
  });
}

TEST(DevOverlayTime, PauseHoldsTheSceneAndEachStepLetsOneFrameThrough) {
  Scene scene;
  DevOverlay overlay(scene);
  RunTurns(scene, overlay, 3);
  EXPECT_EQ(scene.time().frameCount(), 3);

  overlay.SetPaused(true);
  RunTurns(scene, overlay, 5);
  EXPECT_EQ(scene.time().frameCount(), 3);
  EXPECT_EQ(overlay.timings().frames(), 8u);  // held turns are rows of their own

  // Two steps asked during the pause: two frames, then held again.
  RunTurns(scene, overlay, 6, [&](int turn) {
    if (turn == 1 || turn == 2) overlay.StepOneFrame();
  });
  EXPECT_EQ(scene.time().frameCount(), 5);

  overlay.SetPaused(false);
  RunTurns(scene, overlay, 2);
  EXPECT_EQ(scene.time().frameCount(), 7);
}

TEST(DevOverlayTime, TheTimeScaleIsTheScenesOwn) {
  Scene scene;
  DevOverlay overlay(scene);
  overlay.SetTimeScale(0.25f);
  EXPECT_FLOAT_EQ(scene.time().timeScale(), 0.25f);
  scene.time().SetTimeScale(2);  // the game's own keys
  EXPECT_FLOAT_EQ(overlay.timeScale(), 2);
  overlay.SetTimeScale(-1);
  EXPECT_FLOAT_EQ(overlay.timeScale(), 0);
}

TEST(FrameTimings, ChargedTimeCountsOnceInItsOwnPhaseAndTheRingKeepsTheLastFrames) {
  FrameTimings t(3);
  for (int frame = 1; frame <= 5; ++frame) {
    t.BeginFrame();
    t.Charge(FramePhase::Nav, 1);      // measured inside the update span below
    t.Add(FramePhase::Update, 4 + frame);
    t.Add(FramePhase::Physics, frame);
  }
  ASSERT_EQ(t.frames(), 3u);
  EXPECT_EQ(t.Series(FramePhase::Physics), (std::vector<float>{3, 4, 5}));  // oldest first
  EXPECT_EQ(t.Series(FramePhase::Update), (std::vector<float>{6, 7, 8}));   // 4 + frame - 1
  EXPECT_EQ(t.latest()[static_cast<size_t>(FramePhase::Nav)], 1);
  EXPECT_EQ(t.latest()[static_cast<size_t>(FramePhase::Render)], 0);
}

TEST(FrameTimings, ASceneIsTimedOnlyWhileAnOverlayIsAttached) {
  Scene scene;
  scene.RunFrame(1.0f / 60);
  {
    DevOverlay overlay(scene);
    EXPECT_EQ(scene.frameTimings(), &overlay.timings());
    for (int i = 0; i < 5; ++i) scene.RunFrame(1.0f / 60);
    EXPECT_EQ(overlay.timings().frames(), 5u);
    for (float ms : overlay.timings().latest()) EXPECT_GE(ms, 0);
  }
  EXPECT_EQ(scene.frameTimings(), nullptr);
  scene.RunFrame(1.0f / 60);  // runs untimed, nothing left pointing at the gone overlay
}

TEST(DevOverlayFigures, CountsComeFromTheSceneAndItsServices) {
  Scene scene;
  SceneObject& crate = scene.CreateObject("Crate");
  crate.AddComponent<BoxCollider>();
  crate.AddComponent<RigidBody>();
  scene.CreateObject("Floor").AddComponent<BoxCollider>();
  scene.CreateObject("Waiter").AddComponent<Waiter>();
  DevOverlay overlay(scene);
  scene.RunFrame(1.0f / 60);

  auto count = [&](const std::string& name) -> long long {
    for (const auto& [n, value] : overlay.Counts())
      if (n == name) return static_cast<long long>(value);
    return -1;
  };
  EXPECT_EQ(count("objects"), 3);
  EXPECT_EQ(count("components"), 4);
  EXPECT_EQ(count("routines"), 1);
  EXPECT_EQ(count("colliders"), 2);
  EXPECT_EQ(count("bodies"), 1);
}

TEST(DevOverlayFigures, TheEventTailKeepsTheLastLines) {
  Scene scene;
  DevOverlay overlay(scene);
  for (int i = 0; i < 20; ++i) overlay.NoteEvent("line " + std::to_string(i));
  ASSERT_EQ(overlay.eventTail().size(), DevOverlay::kEventLinesKept);
  EXPECT_EQ(overlay.eventTail().front(), "line 8");
  EXPECT_EQ(overlay.eventTail().back(), "line 19");
}

TEST(DevOverlayDrawing, AChannelDrawsIntoTheFramesLinesOnlyWhileItIsOn) {
  Scene scene;
  scene.CreateObject("Crate").AddComponent<BoxCollider>();
  SceneObject& zone = scene.CreateObject("Zone");
  zone.AddComponent<SphereCollider>().isTrigger = true;
  DevOverlay overlay(scene);
  DrawListBuilder builder;
  DrawList list;

  builder.Build(scene, {540, 960}, list);
  EXPECT_TRUE(list.lines.empty());

  ASSERT_TRUE(overlay.channels().Set(kCollidersChannel, true));
  builder.Build(scene, {540, 960}, list);
  size_t solid = 0, trigger = 0;
  for (const DebugLine& l : list.lines) (l.color.b < 0.2f ? trigger : solid) += 1;
  EXPECT_EQ(solid, 12u);      // a box's edges
  EXPECT_EQ(trigger, 3u * 16);  // a sphere's three circles

  overlay.channels().Set(kCollidersChannel, false);
  builder.Build(scene, {540, 960}, list);
  EXPECT_TRUE(list.lines.empty());
  EXPECT_FALSE(overlay.channels().Set("no such channel", true));
}

// A 12 m square of ground with a 2 m block in its middle: the mesh's border runs along the
// ground's rim and around the block, and no edge crosses the block.
TEST(DevOverlayDrawing, TheNavigationMeshIsDrawnWithItsBorderAroundTheGroundAndTheBlock) {
  Scene scene;
  test::AddGround(scene, {0, 0, 0}, 12, 12);
  test::AddBlock(scene, {0, 1, 0}, {2, 2, 2});
  NavigationSystem& nav = scene.Service<NavigationSystem>();
  const NavMeshInstance mesh = nav.AddNavMeshData(test::Build(scene, test::BoxAround({0, 0, 0}, {14, 6, 14})));
  ASSERT_TRUE(mesh.valid());
  DevOverlay overlay(scene);
  ASSERT_TRUE(overlay.channels().Set(kNavMeshChannel, true));
  DrawListBuilder builder;
  DrawList list;
  builder.Build(scene, {540, 960}, list);

  size_t rim = 0, aroundBlock = 0, inner = 0;
  for (const DebugLine& l : list.lines) {
    const bool outline = l.color.g > 0.4f;
    for (Vec3 p : {l.from, l.to}) {
      ASSERT_LE(std::abs(p.x), 6.0f);
      ASSERT_LE(std::abs(p.z), 6.0f);
      ASSERT_NEAR(p.y, 0.05f, 0.3f);  // on the ground's top, lifted
    }
    // Neither end inside the block's footprint, nor the middle of the edge.
    const Vec3 mid = (l.from + l.to) * 0.5f;
    EXPECT_FALSE(std::abs(mid.x) < 0.9f && std::abs(mid.z) < 0.9f) << mid.x << ", " << mid.z;
    if (!outline) {
      inner += 1;
      continue;
    }
    const float reach = std::max(std::abs(mid.x), std::abs(mid.z));
    (reach > 4.0f ? rim : aroundBlock) += 1;
  }
  EXPECT_GE(rim, 4u);
  EXPECT_GE(aroundBlock, 4u);
  EXPECT_GT(inner, 0u);

  nav.RemoveNavMeshData(mesh);
  builder.Build(scene, {540, 960}, list);
  EXPECT_TRUE(list.lines.empty());
}

TEST(DevOverlayDrawing, ASceneWithoutAnOverlayHasNoChannels) {
  Scene scene;
  scene.CreateObject("Crate").AddComponent<BoxCollider>();
  DrawListBuilder builder;
  DrawList list;
  builder.Build(scene, {540, 960}, list);
  EXPECT_EQ(scene.FindService<GizmoChannels>(), nullptr);
  EXPECT_TRUE(list.lines.empty());
}

}  // namespace
}  // namespace cb
