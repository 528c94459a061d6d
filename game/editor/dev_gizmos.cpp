/*
 * Connects two drawing functions to named channels of the developer overlay. When a channel draws,
 * its function searches the scene afresh, so components added or removed since the last redraw
 * need no registration here.
 */
#include "game/editor/dev_gizmos.h"

#include "engine/core/scene.h"
#include "engine/render/debug_draw.h"
#include "engine/render/gizmo_channels.h"
#include "game/combat/field_of_view.h"
#include "game/editor/curve_controller.h"

namespace cagebreak {
namespace {

constexpr cb::Color kConeColor{1.0f, 0.6f, 0.1f, 1};
constexpr cb::Color kSeenColor{1.0f, 0.15f, 0.15f, 1};
constexpr int kArcSegments = 12;

void DrawFieldsOfView(cb::Scene& scene, cb::DebugDraw& draw) {
  const cb::Vec3 lift{0, FieldOfView::kEyeHeight, 0};
  for (FieldOfView* fov : scene.FindComponents<FieldOfView>()) {
    if (!fov->isActiveAndEnabled()) continue;
    const cb::Vec3 eye = fov->transform().position() + lift;
    // The cone is centred on angle 0: a viewAngle of 90 runs from -45 to 45.
    const float half = fov->viewAngle / 2;
    cb::Vec3 previous = eye + fov->DirFromAngle(-half, false) * fov->viewRadius;
    draw.Line(eye, previous, kConeColor);
    for (int i = 1; i <= kArcSegments; ++i) {
      // For 90 degrees and 12 segments the step is 7.5, so i = 1 gives -37.5 and i = 12 lands on
      // 45.
      const float angle = -half + fov->viewAngle * static_cast<float>(i) / kArcSegments;
      const cb::Vec3 next = eye + fov->DirFromAngle(angle, false) * fov->viewRadius;
      draw.Line(previous, next, kConeColor);
      previous = next;
    }
    // After the loop, previous holds the arc's last point, so this draws the second edge.
    draw.Line(eye, previous, kConeColor);
    for (const cb::Ref<cb::SceneObject>& target : fov->visibleTargets)
      if (cb::SceneObject* t = target.get()) draw.Line(eye, t->transform().position() + lift, kSeenColor);
  }
}

// Drawing here can change the scene, because a curve that meets a "Sponge" object scales it.
void DrawTrajectories(cb::Scene& scene, cb::DebugDraw& draw) {
  for (CurveController* curve : scene.FindComponents<CurveController>())
    if (curve->isActiveAndEnabled()) curve->OnDrawGizmos(draw);
}

}  // namespace

void AddGameDevGizmos(cb::GizmoChannels& channels) {
  channels.Add(kFieldsOfViewChannel, DrawFieldsOfView);
  channels.Add(kTrajectoryChannel, DrawTrajectories);
}

}  // namespace cagebreak
