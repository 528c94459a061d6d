// The trajectory gizmo: its segments against hand-computed points, the hit mark, the sponge
// that grows under it, and the render settings that ask for it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/debug_draw.h"
#include "engine/render/draw_list_builder.h"
#include "engine/render/light.h"
#include "game/editor/curve_controller.h"

namespace cagebreak {
namespace {

constexpr float kFrame = 1.0f / 64.0f;
constexpr cb::Color kCyan{0, 1, 1, 1};
constexpr int kSphereLines = 3 * 24;  // three great circles of the default 24 segments

struct CurveScene {
  cb::Scene scene;
  CurveController* curve = nullptr;

  CurveScene(cb::Vec3 at, int32_t steps, float stepLenght, float gravity) {
    cb::SceneObject& o = scene.CreateObject("Thrower");
    o.transform().SetPosition(at);  // facing +z
    curve = &o.AddComponent<CurveController>();
    curve->raySteps = steps;
    curve->stepLenght = stepLenght;
    curve->gravity = gravity;
  }
  std::vector<cb::DebugLine> Draw() {
    cb::DebugDraw& draw = scene.Service<cb::DebugDraw>();
    draw.Clear();
    curve->OnDrawGizmos(draw);
    return draw.lines();
  }
};

TEST(CurveController, SegmentsFollowTheScaledVelocityWhenNothingIsHit) {
  // v starts at (f.x L, (f.y - g) L, f.z L) and is scaled again before each segment:
  // v <- (v.x L, (v.y - g) L, v.z L); the segment runs from p to p + v.
  struct Row {
    const char* name;
    cb::Vec3 start;
    int32_t steps;
    float stepLenght, gravity;
    std::vector<cb::Vec3> points;  // the start, then every segment's end
  } rows[] = {
      {"straight line of unit segments", {1, 2, 3}, 3, 1, 0, {{1, 2, 3}, {1, 2, 4}, {1, 2, 5}, {1, 2, 6}}},
      // L = 1: constant horizontal speed, vertical speed -1, -1.5, -2.
      {"parabola", {0, 0, 0}, 3, 1, 0.5f, {{0, 0, 0}, {0, -1, 1}, {0, -2.5f, 2}, {0, -4.5f, 3}}},
      // First segment (f.x L^2, ((f.y - g) L - g) L, f.z L^2) = (0, -3, 4); then (0, -7, 8).
      {"scaled by two", {0, 0, 0}, 2, 2, 0.5f, {{0, 0, 0}, {0, -3, 4}, {0, -10, 12}}},
      {"one step", {0, 10, 0}, 1, 0.5f, 1, {{0, 10, 0}, {0, 9.25f, 0.25f}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CurveScene s(r.start, r.steps, r.stepLenght, r.gravity);
    std::vector<cb::DebugLine> lines = s.Draw();
    ASSERT_EQ(lines.size(), r.points.size() - 1) << "exactly raySteps segments and no sphere";
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].from, r.points[i]) << "segment " << i;
      EXPECT_EQ(lines[i].to, r.points[i + 1]) << "segment " << i;
      EXPECT_EQ(lines[i].color, kCyan);
    }
  }
}

TEST(CurveController, NoStepsDrawNothing) {
  for (int32_t steps : {0, -3}) {
    CurveScene s({0, 0, 0}, steps, 1, 1);
    EXPECT_TRUE(s.Draw().empty()) << steps;
  }
}

TEST(CurveController, StopsAtTheFirstColliderAndGrowsASponge) {
  // From (0, 5, 0), L = 1, g = 1: segments end at (0, 3, 1), (0, 0, 2), then the third, along
  // (0, -4, 1), meets the ground's top (y = -1) a quarter of the way: at (0, -1, 2.25).
  CurveScene s({0, 5, 0}, 10, 1, 1);
  cb::SceneObject& ground = s.scene.CreateObject("Ground");
  ground.transform().SetPosition({0, -1.5f, 0});
  ground.AddComponent<cb::BoxCollider>().size = {100, 1, 100};
  s.scene.RunFrame(kFrame);
  s.scene.Service<cb::PhysicsWorld>().SyncTransforms();

  std::vector<cb::DebugLine> lines = s.Draw();
  ASSERT_EQ(lines.size(), 3u + kSphereLines);
  EXPECT_EQ(lines[1].to, (cb::Vec3{0, 0, 2}));
  EXPECT_EQ(lines[2].from, (cb::Vec3{0, 0, 2}));
  EXPECT_NEAR(lines[2].to.y, -1, 1e-4f);
  EXPECT_NEAR(lines[2].to.z, 2.25f, 1e-4f);
  for (size_t i = 3; i < lines.size(); ++i) {
    EXPECT_NEAR(cb::Distance(lines[i].from, lines[2].to), 0.5f, 1e-4f) << "the hit mark, radius 0.5";
    EXPECT_EQ(lines[i].color, kCyan);
  }
  EXPECT_EQ(ground.transform().localScale(), (cb::Vec3{1, 1, 1})) << "only a sponge grows";

  ground.SetTag("Sponge");
  s.Draw();
  s.Draw();
  const float grown = 1 + 2 * kFrame;  // the frame time at each redraw
  EXPECT_EQ(ground.transform().localScale(), (cb::Vec3{grown, grown, grown}));
}

TEST(CurveController, DrawnByTheRendererWhenTheSettingsAskForGizmos) {
  CurveScene s({0, 0, 0}, 2, 1, 0);
  cb::RenderSettings& settings = s.scene.CreateObject("Settings").AddComponent<cb::RenderSettings>();
  cb::DrawListBuilder builder;
  cb::DrawList list;
  builder.Build(s.scene, {540, 960}, list);
  EXPECT_TRUE(list.lines.empty());
  settings.drawGizmos = true;
  builder.Build(s.scene, {540, 960}, list);
  ASSERT_EQ(list.lines.size(), 2u);
  EXPECT_EQ(list.lines[1].to, (cb::Vec3{0, 0, 2}));
}

}  // namespace
}  // namespace cagebreak
