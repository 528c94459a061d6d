/*
 * Turns a camera's transform and lens fields into view and projection matrices. The same pair
 * serves both directions: world point to pixel, and its inverse for pixel to world ray. The search
 * at the end picks the main camera.
 */
#include "engine/render/camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/scene.h"
#include "engine/math/scalar.h"

namespace cb {

void Camera::Describe(TypeBuilder<Camera>& t) {
  CB_FIELD(t, fieldOfView);
  CB_FIELD(t, nearClipPlane);
  CB_FIELD(t, farClipPlane);
  CB_FIELD(t, backgroundColor);
}

namespace {
glm::vec3 G(Vec3 v) { return {v.x, v.y, v.z}; }
}  // namespace

glm::mat4 Camera::ViewMatrix() const {
  Vec3 eye = transform().position();
  return glm::lookAtLH(G(eye), G(eye + forward()), G(up()));
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  // Unusable clip planes are corrected here while the fields stay as set: near 5 with far 2
  // projects with far 5.001.
  float nearPlane = nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
  float farPlane = farClipPlane > nearPlane + 1e-3f ? farClipPlane : nearPlane + 1e-3f;
  float fov = Clamp(fieldOfView, 1.0f, 179.0f);
  return glm::perspectiveLH_NO(glm::radians(fov), aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const {
  glm::vec4 view = ViewMatrix() * glm::vec4(world.x, world.y, world.z, 1.0f);
  glm::vec4 clip = ProjectionMatrix(screenSize.x / screenSize.y) * view;
  // Clip w equals the view depth, so a point in the camera's own plane would divide by zero.
  // Points behind the camera do get a pixel, mirrored, so callers must check the sign of z.
  if (clip.w == 0) return {0, 0, view.z};
  float nx = clip.x / clip.w, ny = clip.y / clip.w;
  return {(nx * 0.5f + 0.5f) * screenSize.x, (ny * 0.5f + 0.5f) * screenSize.y, view.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen, Vec2 screenSize) const {
  glm::mat4 inverse = glm::inverse(ProjectionMatrix(screenSize.x / screenSize.y) * ViewMatrix());
  float nx = screen.x / screenSize.x * 2.0f - 1.0f, ny = screen.y / screenSize.y * 2.0f - 1.0f;
  // Depth -1 is the near plane and 1 the far plane, so the ray starts on the near plane, not at
  // the eye.
  glm::vec4 a = inverse * glm::vec4(nx, ny, -1.0f, 1.0f);
  glm::vec4 b = inverse * glm::vec4(nx, ny, 1.0f, 1.0f);
  Vec3 nearPoint{a.x / a.w, a.y / a.w, a.z / a.w};
  Vec3 farPoint{b.x / b.w, b.y / b.w, b.z / b.w};
  return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Camera* FindMainCamera(const Scene& scene) {
  Camera* first = nullptr;
  for (Camera* c : scene.FindComponents<Camera>()) {
    if (!c->enabled()) continue;
    if (c->sceneObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

}  // namespace cb
