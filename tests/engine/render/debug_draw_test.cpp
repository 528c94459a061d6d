// Debug drawing: lines and spheres reach the draw list once, and gizmo drawers are asked only
// when the render settings want gizmos.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/debug_draw.h"
#include "engine/render/draw_list_builder.h"
#include "engine/render/light.h"

namespace cb {
namespace {

class Trajectory : public Component, public GizmoDrawer {
  CB_COMPONENT(Trajectory, Component)
 public:
  int calls = 0;
  void OnDrawGizmos(DebugDraw& draw) override {
    ++calls;
    draw.Ray({0, 0, 0}, {0, 0, 2}, Color::Yellow());
  }
};
void Trajectory::Describe(TypeBuilder<Trajectory>&) {}

TEST(DebugDraw, LinesShowInOneFrameAndSpheresCloseTheirCircles) {
  Scene scene;
  DebugDraw& draw = scene.Service<DebugDraw>();
  draw.WireSphere({1, 1, 1}, 2, Color::Red(), 8);
  ASSERT_EQ(draw.lines().size(), 24u);
  EXPECT_EQ(draw.lines().front().from, draw.lines()[7].to) << "each circle ends where it starts";
  for (const DebugLine& l : draw.lines()) EXPECT_NEAR(Distance(l.from, {1, 1, 1}), 2, 1e-5f);

  DrawListBuilder builder;
  DrawList list;
  builder.Build(scene, {540, 960}, list);
  EXPECT_EQ(list.lines.size(), 24u);
  // The same list is passed in again, so an empty result shows two things: Build clears what the
  // last frame left there, and the first Build used up the queued lines.
  builder.Build(scene, {540, 960}, list);
  EXPECT_TRUE(list.lines.empty()) << "drawn once, then forgotten";
}

TEST(DebugDraw, GizmoDrawersRunOnlyWhenAskedFor) {
  Scene scene;
  Trajectory& t = scene.CreateObject("Curve").AddComponent<Trajectory>();
  RenderSettings& settings = scene.CreateObject("Settings").AddComponent<RenderSettings>();
  DrawListBuilder builder;
  DrawList list;
  builder.Build(scene, {540, 960}, list);
  // The settings component exists by now but has its default values, so this also pins gizmos as
  // off by default.
  EXPECT_EQ(t.calls, 0);
  settings.drawGizmos = true;
  builder.Build(scene, {540, 960}, list);
  EXPECT_EQ(t.calls, 1);
  ASSERT_EQ(list.lines.size(), 1u);
  EXPECT_EQ(list.lines[0].to, (Vec3{0, 0, 2}));
  // Gizmos are still switched on here; the disabled component alone keeps the count at 1.
  t.SetEnabled(false);
  builder.Build(scene, {540, 960}, list);
  EXPECT_EQ(t.calls, 1);
}

}  // namespace
}  // namespace cb
