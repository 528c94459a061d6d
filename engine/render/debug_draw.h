#pragma once
// Debug drawing: lines, rays and wire spheres in world space, drawn over the scene in the next
// rendered frame and then forgotten. Components that draw editor aids implement GizmoDrawer;
// the renderer calls them when the render settings ask for gizmos.
#include <vector>

#include "engine/core/service.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace cb {

struct DebugLine {
  Vec3 from, to;
  Color color;
};

class DebugDraw : public SceneService {
 public:
  explicit DebugDraw(Scene& scene) : SceneService(scene) {}

  void Line(Vec3 from, Vec3 to, Color color = Color::White());
  // From `origin` along `direction` (its length is the ray's length).
  void Ray(Vec3 origin, Vec3 direction, Color color = Color::White());
  // Three great circles of `segments` lines each.
  void WireSphere(Vec3 center, float radius, Color color = Color::White(), int segments = 24);

  const std::vector<DebugLine>& lines() const { return lines_; }
  // Called by the renderer once a frame has shown them.
  void Clear() { lines_.clear(); }

 private:
  std::vector<DebugLine> lines_;
};

class GizmoDrawer {
 public:
  virtual ~GizmoDrawer() = default;
  virtual void OnDrawGizmos(DebugDraw& draw) = 0;
};

}  // namespace cb
