#pragma once
// A perspective camera. It looks along its transform's forward (+z), with +x right and +y up,
// the world's left-handed frame. The main camera is the one the window shows.
#include <glm/mat4x4.hpp>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace cb {

class Scene;

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

class Camera : public Component {
  CB_COMPONENT(Camera, Component)

 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;  // world units
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.47f, 0.62f, 0.80f, 1.0f};

  Vec3 forward() const { return transform().forward(); }
  Vec3 right() const { return transform().right(); }
  Vec3 up() const { return transform().up(); }

  // World -> view space (left-handed, looking down +z).
  glm::mat4 ViewMatrix() const;
  // View -> clip space for OpenGL (depth -1..1); aspect is width / height.
  glm::mat4 ProjectionMatrix(float aspect) const;

  // A world point in screen pixels (origin bottom-left, y up) of a screen of `screenSize`;
  // z is the distance in front of the camera (negative: behind it).
  Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;
  // The ray from the camera through a screen point in pixels.
  Ray ScreenPointToRay(Vec2 screen, Vec2 screenSize) const;
};

// The camera the window shows: the first active, enabled camera tagged "MainCamera", else the
// first active, enabled camera in creation order; nullptr when the scene has none.
Camera* FindMainCamera(const Scene& scene);

}  // namespace cb
