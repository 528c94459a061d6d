// The game's debug-drawing channels: a field of view's cone and its lines to what it saw, and
// the trajectory gizmo, drawn only while their channels are on.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene.h"
#include "engine/render/debug_draw.h"
#include "engine/render/gizmo_channels.h"
#include "game/combat/field_of_view.h"
#include "game/editor/curve_controller.h"
#include "game/editor/dev_gizmos.h"

namespace cagebreak {
namespace {

TEST(DevGizmos, AFieldOfViewDrawsItsConeAndALineToEachLiveTargetItSaw) {
  cb::Scene scene;
  cb::SceneObject& guard = scene.CreateObject("Guard");  // at the origin, facing +z
  FieldOfView& fov = guard.AddComponent<FieldOfView>();
  fov.viewRadius = 5;
  fov.viewAngle = 90;
  cb::SceneObject& seen = scene.CreateObject("Seen");
  seen.transform().SetPosition({0, 0, 3});
  cb::SceneObject& gone = scene.CreateObject("Gone");
  fov.visibleTargets = {&seen, &gone};
  scene.Destroy(&gone);

  cb::GizmoChannels& channels = scene.Service<cb::GizmoChannels>();
  AddGameDevGizmos(channels);
  cb::DebugDraw& draw = scene.Service<cb::DebugDraw>();
  channels.DrawEnabled(draw);
  EXPECT_TRUE(draw.lines().empty());  // channels start off

  ASSERT_TRUE(channels.Set(kFieldsOfViewChannel, true));
  channels.DrawEnabled(draw);
  ASSERT_EQ(draw.lines().size(), 2u + 12u + 1u);  // two edges, the arc, one live target
  const cb::Vec3 eye{0, FieldOfView::kEyeHeight, 0};
  const cb::DebugLine& leftEdge = draw.lines().front();
  EXPECT_EQ(leftEdge.from, eye);
  EXPECT_NEAR(leftEdge.to.x, -5 * std::sqrt(0.5f), 1e-4f);  // 45 degrees to the left
  EXPECT_NEAR(leftEdge.to.z, 5 * std::sqrt(0.5f), 1e-4f);
  const cb::DebugLine& sight = draw.lines().back();
  EXPECT_EQ(sight.to, (cb::Vec3{0, FieldOfView::kEyeHeight, 3}));
}

TEST(DevGizmos, TheTrajectoryChannelDrawsEveryCurveController) {
  cb::Scene scene;
  CurveController& curve = scene.CreateObject("Thrower").AddComponent<CurveController>();
  curve.raySteps = 3;
  curve.stepLenght = 1;
  cb::GizmoChannels& channels = scene.Service<cb::GizmoChannels>();
  AddGameDevGizmos(channels);
  channels.Set(kTrajectoryChannel, true);
  cb::DebugDraw& draw = scene.Service<cb::DebugDraw>();
  channels.DrawEnabled(draw);

  cb::DebugDraw direct(scene);
  curve.OnDrawGizmos(direct);
  EXPECT_EQ(draw.lines().size(), direct.lines().size());
  EXPECT_FALSE(draw.lines().empty());
}

}  // namespace
}  // namespace cagebreak
