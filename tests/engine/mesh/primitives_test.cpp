#include "engine/mesh/primitives.h"

#include <gtest/gtest.h>

#include "engine/mesh/asset_loaders.h"
#include "engine/mesh/register.h"
#include "mesh_checks.h"

namespace cb {
namespace {

using testing::ExpectNear;

struct PrimitiveCase {
  const char* name;
  std::shared_ptr<Mesh> (*make)();
  size_t vertices, triangles;
  Bounds bounds;
  bool closed;  // a solid: every triangle faces away from the centre, no open edges
};

std::shared_ptr<Mesh> Box() { return MakeBox(); }
std::shared_ptr<Mesh> Plane() { return MakePlane(); }
std::shared_ptr<Mesh> Sphere() { return MakeSphere(); }
std::shared_ptr<Mesh> Capsule() { return MakeCapsule(); }
std::shared_ptr<Mesh> Cylinder() { return MakeCylinder(); }
std::shared_ptr<Mesh> TallBox() { return MakeBox({2, 3, 4}); }
std::shared_ptr<Mesh> GridPlane() { return MakePlane({4, 2}, 4, 2); }
std::shared_ptr<Mesh> CoarseSphere() { return MakeSphere(2.0f, 3, 2); }
std::shared_ptr<Mesh> ThinCapsule() { return MakeCapsule(0.25f, 1.8f, 8, 2); }
// Shorter than its diameter: the straight part vanishes and it is a sphere.
std::shared_ptr<Mesh> SquatCapsule() { return MakeCapsule(0.5f, 0.4f, 8, 2); }
std::shared_ptr<Mesh> Prism() { return MakeCylinder(1.0f, 0.5f, 3); }

const PrimitiveCase kCases[] = {
    // 6 faces x 4 corners; 2 triangles a face.
    {"box", Box, 24, 12, {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, true},
    {"box 2x3x4", TallBox, 24, 12, {{-1, -1.5f, -2}, {1, 1.5f, 2}}, true},
    {"plane", Plane, 4, 2, {{-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}}, false},
    {"plane 4x2 in 4x2 cells", GridPlane, 15, 16, {{-2, 0, -1}, {2, 0, 1}}, false},
    // 17 rings of 25 (the seam doubled); pole bands one triangle a segment: 24 * (2*16 - 2).
    {"sphere", Sphere, 17 * 25, 24 * 30, {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, true},
    // Three segments, two rings: a double pyramid over a triangle (the xz extent of a
    // triangle inscribed in a circle of radius 2 is -1..2 in x and -sqrt(3)..sqrt(3) in z).
    {"sphere 3x2", CoarseSphere, 3 * 4, 6, {{-1, -2, -1.7320508f}, {2, 2, 1.7320508f}}, true},
    // 9 + 9 rings of 25; 17 bands, the two at the poles single: 24 * (2*17 - 2).
    {"capsule", Capsule, 18 * 25, 24 * 32, {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}}, true},
    {"capsule r0.25 h1.8", ThinCapsule, 6 * 9, 8 * 8, {{-0.25f, -0.9f, -0.25f}, {0.25f, 0.9f, 0.25f}}, true},
    // The shared equator is kept once: 5 rings, 4 bands.
    {"capsule shorter than wide", SquatCapsule, 5 * 9, 8 * 6, {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, true},
    // Side 2 rings of 25, two caps of centre + 25; 48 side triangles, 24 per cap.
    {"cylinder", Cylinder, 4 * 25 + 2, 96, {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}}, true},
    {"cylinder 3 segments", Prism, 4 * 4 + 2, 12, {{-0.5f, -0.25f, -0.8660254f}, {1, 0.25f, 0.8660254f}}, true},
};

class Primitive : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitive, CountsBoundsAndValidity) {
  const PrimitiveCase& c = GetParam();
  auto mesh = c.make();
  EXPECT_EQ(mesh->Problem(), "");
  EXPECT_EQ(mesh->vertexCount(), c.vertices);
  EXPECT_EQ(mesh->triangleCount(), c.triangles);
  EXPECT_EQ(mesh->normals.size(), mesh->vertexCount());
  EXPECT_EQ(mesh->uvs.size(), mesh->vertexCount());
  EXPECT_TRUE(mesh->colors.empty());
  ExpectNear(mesh->bounds.min, c.bounds.min);
  ExpectNear(mesh->bounds.max, c.bounds.max);
}

TEST_P(Primitive, FacesPointOutwardAndAgreeWithVertexNormals) {
  const PrimitiveCase& c = GetParam();
  auto mesh = c.make();
  const Vec3 centre = mesh->bounds.center();
  for (size_t t = 0; t < mesh->triangleCount(); ++t) {
    Triangle tri = mesh->triangle(t);
    Vec3 face = tri.Normal();
    ASSERT_GT(face.Length(), 1e-6f) << c.name << ": triangle " << t << " is degenerate";
    Vec3 centroid = (tri.a + tri.b + tri.c) / 3.0f;
    if (c.closed)
      EXPECT_GT(Dot(face, centroid - centre), 0.0f) << c.name << ": triangle " << t << " faces inward";
    else
      EXPECT_GT(face.Normalized().y, 0.999f) << c.name << ": triangle " << t << " does not face up";
    for (int k = 0; k < 3; ++k) {
      Vec3 n = mesh->normals[mesh->indices[3 * t + k]];
      EXPECT_NEAR(n.Length(), 1.0f, 1e-5f);
      // Smooth normals lean away from the face on curved parts, never past a right angle.
      EXPECT_GT(Dot(n, face), 0.0f) << c.name << ": triangle " << t << " corner " << k;
    }
  }
  if (c.closed) {
    EXPECT_EQ(testing::UnmatchedEdges(*mesh), 0) << c.name << " has holes or flipped faces";
  }
}

INSTANTIATE_TEST_SUITE_P(Mesh, Primitive, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           std::string n;
                           for (char ch : std::string(info.param.name))
                             n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

TEST(Primitive, CurvedNormalsPointAwayFromTheAxisOrCentre) {
  auto sphere = MakeSphere(0.5f);
  for (size_t i = 0; i < sphere->vertexCount(); ++i)
    ExpectNear(sphere->normals[i], sphere->positions[i] / 0.5f);
  // On the straight part of a capsule the normal is horizontal; on a cap it points from the
  // cap's centre.
  auto capsule = MakeCapsule(0.5f, 2.0f);
  for (size_t i = 0; i < capsule->vertexCount(); ++i) {
    Vec3 p = capsule->positions[i];
    Vec3 capCentre{0, p.y > 0.5f ? 0.5f : (p.y < -0.5f ? -0.5f : p.y), 0};
    ExpectNear(capsule->normals[i], (p - capCentre) / 0.5f);
  }
}

TEST(Primitive, BuiltinPathsLoadTheDefaultShapesOnce) {
  AssetLibrary assets;
  RegisterMeshAssets(assets);
  for (const char* name : {"box", "plane", "sphere", "capsule", "cylinder"}) {
    std::string path = std::string("builtin:") + name;
    AssetRef<Mesh> mesh = assets.Load<Mesh>(path);
    ASSERT_TRUE(mesh) << path;
    EXPECT_EQ(mesh->path(), path);
    EXPECT_EQ(mesh->vertexCount(), MakeBuiltinMesh(path)->vertexCount());
    EXPECT_EQ(assets.Load<Mesh>(path).get(), mesh.get()) << "a second load shares the first";
  }
  try {
    assets.Load<Mesh>("builtin:cube");
    FAIL() << "an unknown built-in loaded";
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("builtin:cube: no such built-in mesh"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace cb
