// Bullet shapes for collider shapes, and the exact sphere tests behind OverlapSphere.
#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"
#include "engine/mesh/mesh.h"
#include "engine/physics/internal/world.h"

namespace cb {
namespace {

constexpr float kMinSize = 1e-4f;  // Bullet misbehaves on shapes of zero size

// Closest point of triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                            const btVector3& c) {
  btVector3 ab = b - a, ac = c - a, ap = p - a;
  btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  btVector3 bp = p - b;
  btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  // vc, vb and va are unnormalised weights of c, b and a; one at or below zero puts p beyond the
  // opposite edge. With a (0,0,0), b (2,0,0), c (0,2,0) and p (1,-1,0), d1 is 2, d3 is -2 and vc
  // is -8, so the result lies 2/4 along ab, at (1,0,0).
  btScalar vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  btVector3 cp = p - c;
  btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  btScalar denom = 1 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Takes the triangles Bullet hands over and keeps whether one comes within the radius. The centre
// must be in the mesh's own frame and radius2 is squared, which spares a root per triangle. Once
// hit is set, the remaining triangles skip the distance test.
struct SphereTriangleTest : btTriangleCallback {
  btVector3 center;
  btScalar radius2 = 0;
  bool hit = false;
  void processTriangle(btVector3* t, int, int) override {
    if (!hit && (ClosestOnTriangle(center, t[0], t[1], t[2]) - center).length2() <= radius2)
      hit = true;
  }
};

}  // namespace

void BuildShape(ColliderRecord& c) {
  // The shape goes first: a mesh shape points at meshArray, which in turn points into the two
  // vectors.
  c.btShape.reset();
  c.meshArray.reset();
  c.meshVertices.clear();
  c.meshIndices.clear();
  const ColliderShape& s = c.shape;
  switch (s.kind) {
    case ShapeKind::Box: {
      Vec3 h = Max(s.halfExtents, Vec3(kMinSize, kMinSize, kMinSize));
      c.btShape = std::make_unique<btBoxShape>(ToBt(h));
      break;
    }
    case ShapeKind::Sphere:
      c.btShape = std::make_unique<btSphereShape>(std::max(s.radius, kMinSize));
      break;
    case ShapeKind::Capsule: {
      btScalar r = std::max(s.radius, kMinSize);
      // Bullet wants the length between the cap centres, while height includes both caps: height 2
      // and radius 0.5 give 1. A height below the diameter gives 0, leaving a sphere.
      btScalar cylinder = std::max(s.height - 2 * s.radius, 0.0f);
      if (s.axis == 0) c.btShape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (s.axis == 2) c.btShape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else c.btShape = std::make_unique<btCapsuleShape>(r, cylinder);
      break;
    }
    case ShapeKind::Mesh: {
      const Mesh* mesh = s.mesh.get();
      // A missing or unsound mesh gives a collider that touches nothing.
      if (!mesh || mesh->triangleCount() == 0 || !mesh->Problem().empty()) {
        c.btShape = std::make_unique<btEmptyShape>();
        break;
      }
      c.meshVertices.reserve(mesh->positions.size() * 3);
      for (Vec3 p : mesh->positions) {
        Vec3 q = Scale(s.meshScale, p);
        c.meshVertices.insert(c.meshVertices.end(), {q.x, q.y, q.z});
      }
      c.meshIndices.assign(mesh->indices.begin(), mesh->indices.begin() + mesh->triangleCount() * 3);
      // Bullet keeps these raw pointers rather than copying, so both vectors must be full by now
      // and must not be resized while the shape lives.
      c.meshArray = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(mesh->triangleCount()), c.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
          static_cast<int>(mesh->positions.size()), c.meshVertices.data(),
          3 * static_cast<int>(sizeof(btScalar)));
      c.btShape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true);
      break;
    }
  }
  c.btShape->setUserPointer(&c);
}

float ShapeVolume(const ColliderShape& s) {
  switch (s.kind) {
    case ShapeKind::Box: return 8 * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
    case ShapeKind::Sphere: return 4.0f / 3 * kPi * s.radius * s.radius * s.radius;
    case ShapeKind::Capsule:
      // The two caps make one whole sphere: height 2 and radius 0.5 give about 0.785 for the
      // cylinder plus 0.524.
      return kPi * s.radius * s.radius * std::max(s.height - 2 * s.radius, 0.0f) +
             4.0f / 3 * kPi * s.radius * s.radius * s.radius;
    case ShapeKind::Mesh: return 0;
  }
  return 0;
}

bool SphereTouches(const ColliderRecord& c, const btVector3& center, btScalar radius) {
  btTransform pose = c.WorldPose();
  // Working in the collider's own frame keeps distances as they are and lets each case assume a
  // shape centred on the origin. Exact contact counts as touching.
  btVector3 p = pose.invXform(center);
  const ColliderShape& s = c.shape;
  switch (s.kind) {
    case ShapeKind::Sphere: return p.length() <= s.radius + radius;
    case ShapeKind::Box: {
      btVector3 h = ToBt(s.halfExtents);
      // Clamping gives the box point nearest the centre, or the centre itself when inside, at
      // distance 0. For half extents of 1, a centre at (3,0,0) clamps to (1,0,0), so a radius of 2
      // just touches.
      btVector3 q(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                  std::clamp(p.z(), -h.z(), h.z()));
      return (p - q).length() <= radius;
    }
    case ShapeKind::Capsule: {
      btScalar half = std::max(s.height * 0.5f - s.radius, 0.0f);
      btVector3 q(0, 0, 0);
      q[s.axis] = std::clamp(p[s.axis], -half, half);
      return (p - q).length() <= s.radius + radius;
    }
    case ShapeKind::Mesh: {
      // BuildShape sets meshArray only together with a triangle mesh shape, so this check also
      // makes the cast below valid.
      if (!c.meshArray) return false;
      SphereTriangleTest test;
      test.center = p;
      test.radius2 = radius * radius;
      btVector3 r(radius, radius, radius);
      static_cast<const btBvhTriangleMeshShape*>(c.btShape.get())
          ->processAllTriangles(&test, p - r, p + r);
      return test.hit;
    }
  }
  return false;
}

}  // namespace cb
