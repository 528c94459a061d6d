#include "game/editor/curve_controller.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace cagebreak {

namespace {
constexpr cb::Color kCurveColor{0, 1, 1, 1};  // cyan
constexpr float kHitMarkRadius = 0.5f;
}  // namespace

void CurveController::Describe(cb::TypeBuilder<CurveController>& t) {
  CB_FIELD(t, raySteps);
  CB_FIELD(t, stepLenght);
  CB_FIELD(t, gravity);
}

void CurveController::OnDrawGizmos(cb::DebugDraw& draw) {
  cb::Vec3 p = transform().position();
  const cb::Vec3 f = transform().forward();
  if (raySteps < 1) return;
  // The velocity is scaled once here and again before each segment is used, so the first
  // segment already carries two scalings (and two gravity steps, the second one scaled).
  cb::Vec3 v{f.x * stepLenght, (f.y - gravity) * stepLenght, f.z * stepLenght};
  cb::PhysicsWorld& physics = scene().Service<cb::PhysicsWorld>();
  for (int32_t i = 0; i < raySteps; ++i) {
    // Read again at every step: the designer may be dragging them while the view redraws.
    const float l = stepLenght;
    const float g = gravity;
    v = {v.x * l, (v.y - g) * l, v.z * l};
    const cb::Vec3 q = p + v;
    std::optional<cb::RaycastHit> hit = physics.Raycast(p, v, cb::Distance(p, q));
    if (!hit) {
      draw.Ray(p, v, kCurveColor);
      p = q;
      continue;
    }
    draw.Line(p, hit->point, kCurveColor);
    draw.WireSphere(hit->point, kHitMarkRadius, kCurveColor);
    if (hit->collider->sceneObject().CompareTag("Sponge")) ScaleObject(hit->collider->transform());
    return;
  }
}

void CurveController::ScaleObject(cb::Transform& _object) {
  const float t = scene().time().deltaTime();
  const cb::Vec3 s = _object.localScale();
  _object.SetLocalScale({s.x + t, s.y + t, s.z + t});
}

}  // namespace cagebreak
