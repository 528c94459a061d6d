#include "engine/mesh/renderer_geometry.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/mesh/primitives.h"
#include "mesh_checks.h"

namespace cb {
namespace {

using testing::ExpectNear;

// A renderer of a 1x1x1 box on `object`.
MeshRenderer& BoxOn(SceneObject& object) {
  auto& r = object.AddComponent<MeshRenderer>();
  r.mesh = MakeBox();
  return r;
}

TEST(RendererGeometry, WorldBoundsFollowPositionRotationAndNonUniformScale) {
  Scene scene;
  SceneObject& o = scene.CreateObject("crate");
  MeshRenderer& r = BoxOn(o);
  o.transform().SetLocalPosition({10, 1, -2});
  o.transform().SetLocalScale({2, 4, 6});
  Bounds b = WorldBounds(r);
  ExpectNear(b.min, {9, -1, -5});
  ExpectNear(b.max, {11, 3, 1});

  // A quarter turn about y swaps the x and z extents.
  o.transform().SetLocalRotation(Quat::Euler(0, 90, 0));
  b = WorldBounds(r);
  ExpectNear(b.min, {7, -1, -3});
  ExpectNear(b.max, {13, 3, -1});

  // Half-way, the box's diagonal in xz sets the extent: (2 + 6) / 2 / sqrt(2) each way... the
  // corners (+-1, +-3) turned by 45 degrees reach +-(1 + 3) / sqrt(2) on both axes.
  o.transform().SetLocalRotation(Quat::Euler(0, 45, 0));
  b = WorldBounds(r);
  float reach = 4.0f / std::sqrt(2.0f);
  ExpectNear(b.min, {10 - reach, -1, -2 - reach});
  ExpectNear(b.max, {10 + reach, 3, -2 + reach});
}

TEST(RendererGeometry, WorldGeometryComposesThroughParents) {
  Scene scene;
  SceneObject& parent = scene.CreateObject("section");
  SceneObject& child = scene.CreateObject("wall", &parent);
  parent.transform().SetLocalPosition({100, 0, 0});
  parent.transform().SetLocalRotation(Quat::Euler(0, 90, 0));  // local +z becomes world +x
  parent.transform().SetLocalScale({1, 1, 3});                  // stretches the child's offset
  child.transform().SetLocalPosition({0, 0, 2});                // world (106, 0, 0)
  child.transform().SetLocalScale({2, 1, 1});
  MeshRenderer& r = BoxOn(child);

  // Parent scale is applied in the parent's frame: the child's x (width 2) lies along the
  // parent's x, which the turn sends to world -z; the parent's z stretch (3) lies along world
  // x and stretches the child's z extent (1) to 3.
  Bounds b = WorldBounds(r);
  ExpectNear(b.min, {104.5f, -0.5f, -1});
  ExpectNear(b.max, {107.5f, 0.5f, 1});

  std::vector<Triangle> tris = WorldTriangles(r);
  ASSERT_EQ(tris.size(), 12u);
  Bounds fromTriangles;
  for (const Triangle& t : tris) {
    fromTriangles.Encapsulate(t.a);
    fromTriangles.Encapsulate(t.b);
    fromTriangles.Encapsulate(t.c);
    // Still a closed box seen from outside: every face points away from its centre.
    Vec3 centroid = (t.a + t.b + t.c) / 3.0f;
    EXPECT_GT(Dot(t.Normal(), centroid - b.center()), 0.0f);
  }
  ExpectNear(fromTriangles.min, b.min);
  ExpectNear(fromTriangles.max, b.max);

  std::vector<Vec3> positions = WorldPositions(r);
  ASSERT_EQ(positions.size(), r.mesh->vertexCount());
  for (size_t i = 0; i < positions.size(); ++i)
    ExpectNear(positions[i], child.transform().TransformPoint(r.mesh->positions[i]));
}

TEST(RendererGeometry, MirroringScaleKeepsTrianglesFacingOutward) {
  Scene scene;
  SceneObject& parent = scene.CreateObject("mirror");
  parent.transform().SetLocalScale({-1, 1, 1});
  SceneObject& child = scene.CreateObject("ramp", &parent);
  child.transform().SetLocalScale({1, 2, -3});  // with the parent's, two flips cancel...
  SceneObject& grandchild = scene.CreateObject("step", &child);
  grandchild.transform().SetLocalScale({1, 1, -0.5f});  // ...a third one mirrors
  MeshRenderer& r = BoxOn(grandchild);

  EXPECT_TRUE(MirrorsWinding(grandchild.transform()));
  EXPECT_FALSE(MirrorsWinding(child.transform()));
  Bounds b = WorldBounds(r);
  for (const Triangle& t : WorldTriangles(r)) {
    Vec3 centroid = (t.a + t.b + t.c) / 3.0f;
    EXPECT_GT(Dot(t.Normal(), centroid - b.center()), 0.0f);
  }
}

TEST(RendererGeometry, NoMeshGivesNothing) {
  Scene scene;
  SceneObject& o = scene.CreateObject("empty");
  auto& r = o.AddComponent<BodyRenderer>();
  EXPECT_TRUE(WorldBounds(r).empty());
  EXPECT_TRUE(WorldTriangles(r).empty());
  EXPECT_TRUE(WorldPositions(r).empty());
}

}  // namespace
}  // namespace cb
