#include "game/combat/field_of_view.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/flow/game_managers.h"

namespace cagebreak {

void FieldOfView::Describe(cb::TypeBuilder<FieldOfView>& t) {
  CB_FIELD(t, gameManagers);
  CB_FIELD(t, viewRadius);
  CB_FIELD(t, viewAngle);
  CB_FIELD(t, targetMask);
  CB_FIELD(t, obstacleMask);
  CB_FIELD(t, visibleTargets);
}

void FieldOfView::Start() { StartRoutine(FindTargetsWithDelay(kScanInterval)); }

cb::Routine FieldOfView::FindTargetsWithDelay(float delay) {
  for (;;) {
    co_await cb::WaitForSeconds(delay);
    FindVisibleTargets();
  }
}

void FieldOfView::FindVisibleTargets() {
  visibleTargets.clear();
  const cb::Vec3 lift{0, kEyeHeight, 0};
  const cb::Vec3 eye = transform().position() + lift;
  const cb::Vec3 forward = transform().forward();
  cb::PhysicsWorld& physics = scene().Service<cb::PhysicsWorld>();
  for (cb::Collider* collider : physics.OverlapSphere(eye, viewRadius, targetMask)) {
    cb::SceneObject& target = collider->sceneObject();
    const cb::Vec3 position = target.transform().position();
    const cb::Vec3 dir = (position + lift - eye).Normalized();
    if (!(cb::Angle(forward, dir) < viewAngle / 2)) continue;
    // The ray runs as far as the target's own (lower) position, so it reaches a little
    // past the raised aim point: an obstacle just behind the target hides it as well.
    const float distance = cb::Distance(eye, position);
    if (physics.Raycast(eye, dir, distance, obstacleMask)) continue;
    // An object with several colliders in range is listed once per collider.
    if (&target != &sceneObject()) visibleTargets.emplace_back(&target);
  }
}

cb::Vec3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
  float a = angleInDegrees;
  if (!angleIsGlobal) a += transform().eulerAngles().y;
  constexpr float kDegToRad = 0.0174532924f;
  return {std::sin(a * kDegToRad), 0, std::cos(a * kDegToRad)};
}

}  // namespace cagebreak
