/*
 * Draws wireframes of colliders, the navigation mesh, agents' paths and virtual cameras.
 * AddEngineGizmoChannels hands each drawing function to a channel; the functions take the scene
 * and the DebugDraw as arguments and keep nothing between calls, so what they show is read from
 * the scene at that moment. Navigation and the camera brain may be absent: without the first its
 * two channels draw nothing, without the second no camera is marked as live.
 */
#include "engine/overlay/engine_gizmos.h"

#include <cmath>
#include <vector>

#include "engine/core/scene.h"
#include "engine/math/scalar.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/render/camera_brain.h"
#include "engine/render/debug_draw.h"
#include "engine/render/gizmo_channels.h"
#include "engine/render/virtual_camera.h"

namespace cb {
namespace {

constexpr Color kSolid{0.2f, 1.0f, 0.3f, 1};
constexpr Color kTrigger{1.0f, 0.85f, 0.1f, 1};
constexpr Color kPath{0.1f, 0.9f, 1.0f, 1};
constexpr Color kNavOutline{0.2f, 0.5f, 1.0f, 1};
constexpr Color kNavInner{0.1f, 0.25f, 0.55f, 1};
// The mesh lies on the ground it was built from; lifted a little so the ground does not hide it.
constexpr float kNavLift = 0.05f;
constexpr Color kCamera{0.7f, 0.7f, 0.75f, 1};
constexpr Color kLiveCamera = Color::White();

// Draws 12 lines: an edge starts only at the corner whose bit is clear, so corner 0 starts three
// and corner 7 none.
void WireBox(DebugDraw& draw, Vec3 center, Quat rotation, Vec3 half, Color color) {
  Vec3 corners[8];
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick the signs of x, y and z: corner 5 is (+x, -y, +z).
    const Vec3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
    corners[i] = center + rotation * local;
  }
  // Edges join corners that differ in one axis bit.
  for (int i = 0; i < 8; ++i)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(i & bit)) draw.Line(corners[i], corners[i | bit], color);
}

void WireCapsule(DebugDraw& draw, Vec3 center, Quat rotation, const ColliderShape& s, Color color) {
  Vec3 axis{0, 0, 0};
  (s.axis == 0 ? axis.x : s.axis == 2 ? axis.z : axis.y) = 1;
  // Distance from the middle to the centre of each cap: height 2 and radius 0.5 give 0.5. A height
  // below twice the radius gives 0, and the two spheres coincide.
  const float reach = std::max(0.0f, s.height * 0.5f - s.radius);
  const Vec3 up = rotation * axis * reach;
  draw.WireSphere(center + up, s.radius, color, 16);
  draw.WireSphere(center - up, s.radius, color, 16);
  // Four side lines between the caps.
  const Vec3 side1 = rotation * (s.axis == 0 ? Vec3{0, 1, 0} : Vec3{1, 0, 0}) * s.radius;
  // Both side vectors must be at right angles to the capsule's axis, so y steps in for whichever
  // of x or z would lie along it.
  const Vec3 side2 = rotation * (s.axis == 2 ? Vec3{0, 1, 0} : Vec3{0, 0, 1}) * s.radius;
  for (Vec3 side : {side1, side1 * -1.0f, side2, side2 * -1.0f}) draw.Line(center + up + side, center - up + side, color);
}

void DrawColliders(Scene& scene, DebugDraw& draw) {
  for (Collider* c : scene.FindComponents<Collider>()) {
    if (!c->enabled()) continue;
    const Transform& t = c->transform();
    const ColliderShape shape = c->Shape(t.lossyScale());
    const Quat rotation = t.rotation();
    // The centre offset is rotated but not scaled here; scale enters only through the argument to
    // Shape.
    const Vec3 center = t.position() + rotation * shape.center;
    const Color color = c->isTrigger ? kTrigger : kSolid;
    switch (shape.kind) {
      case ShapeKind::Box: WireBox(draw, center, rotation, shape.halfExtents, color); break;
      case ShapeKind::Sphere: draw.WireSphere(center, shape.radius, color, 16); break;
      case ShapeKind::Capsule: WireCapsule(draw, center, rotation, shape, color); break;
      // A mesh collider shows where it is; its triangles would bury everything else.
      case ShapeKind::Mesh: draw.WireSphere(center, 0.25f, color, 8); break;
    }
  }
}

void DrawNavMesh(Scene& scene, DebugDraw& draw) {
  NavigationSystem* nav = scene.FindService<NavigationSystem>();
  if (!nav) return;
  std::vector<NavMeshEdge> edges;
  nav->AppendPolygonEdges(edges);
  const Vec3 lift{0, kNavLift, 0};
  for (const NavMeshEdge& e : edges) draw.Line(e.from + lift, e.to + lift, e.outline ? kNavOutline : kNavInner);
}

void DrawNavPaths(Scene& scene, DebugDraw& draw) {
  NavigationSystem* nav = scene.FindService<NavigationSystem>();
  if (!nav) return;
  std::vector<Vec3> corners;
  for (NavAgent* a : scene.FindComponents<NavAgent>()) {
    if (!a->hasPath()) continue;
    // One buffer serves all agents, so it is emptied first to keep the last agent's corners out of
    // this path.
    corners.clear();
    // The route is searched anew from where the agent is now, with its own area mask and agent
    // type, rather than read from the agent.
    nav->FindPath(a->nextPosition(), a->destination(), a->areaMask, corners, a->agentTypeID);
    // With no route found, a straight line to the destination still shows where the agent is
    // headed.
    if (corners.empty()) corners = {a->nextPosition(), a->destination()};
    for (size_t i = 1; i < corners.size(); ++i) draw.Line(corners[i - 1], corners[i], kPath);
    draw.WireSphere(a->destination(), 0.2f, kPath, 8);
  }
}

void DrawCameraRig(Scene& scene, DebugDraw& draw) {
  const CameraBrain* brain = scene.FindService<CameraBrain>();
  const VirtualCamera* live = brain ? brain->LiveVirtualCamera() : nullptr;
  for (VirtualCamera* v : scene.FindComponents<VirtualCamera>()) {
    // When live is null no camera matches it, so all of them get the plain colour.
    const Color color = v == live ? kLiveCamera : kCamera;
    const Vec3 at = v->transform().position();
    draw.WireSphere(at, 0.3f, color, 12);
    draw.Ray(at, v->transform().forward() * 2.0f, color);
    if (SceneObject* f = v->follow.get()) draw.Line(at, f->transform().position(), color);
    // Drawn dimmer than the follow line, so the two can be told apart when a camera has both
    // targets.
    if (SceneObject* l = v->lookAt.get()) draw.Line(at, l->transform().position(), color * 0.6f);
  }
}

}  // namespace

void AddEngineGizmoChannels(GizmoChannels& channels) {
  channels.Add(kCollidersChannel, DrawColliders);
  channels.Add(kNavMeshChannel, DrawNavMesh);
  channels.Add(kNavPathsChannel, DrawNavPaths);
  channels.Add(kCameraRigChannel, DrawCameraRig);
}

}  // namespace cb
