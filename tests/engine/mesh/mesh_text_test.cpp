/*
 * Covers the text mesh format: writing and reading back, the freedoms the syntax allows, values
 * the parser fills in, and the errors it reports. Malformed texts form a table run one test per
 * row, each matched against the message that ParseError catches. The last test goes through the
 * asset library and checks the shipped crate as a solid, using the shared edge check.
 */
#include "engine/mesh/mesh_text.h"

#include <gtest/gtest.h>

#include "engine/mesh/asset_loaders.h"
#include "engine/mesh/primitives.h"
#include "engine/mesh/register.h"
#include "mesh_checks.h"

namespace cb {
namespace {

using testing::ExpectNear;

// The message of the AssetError that parsing `text` throws, or "" when it parses.
std::string ParseError(const std::string& text) {
  try {
    ParseMeshText(text, "meshes/bad.mesh");
  } catch (const AssetError& e) {
    return e.what();
  }
  // No row of the bad-file table expects an empty message, so a malformed text that parses fails
  // its test.
  return "";
}

TEST(MeshText, WriteThenParseGivesBackEveryValueExactly) {
  auto original = MakeCapsule(0.37f, 1.9f, 7, 3);  // values with long decimal expansions
  // Primitives come without colours, so one is added per vertex to have every array take part in
  // the round trip.
  original->colors.assign(original->vertexCount(), Color(0.1f, 0.2f, 0.3f, 0.4f));
  // A float may need nine significant decimal digits to survive as text; 1/3 written with only six
  // would come back as a different value.
  original->colors[5] = {1.0f / 3.0f, 0, 1, 0.999f};
  auto back = ParseMeshText(WriteMeshText(*original), "round.mesh");
  EXPECT_EQ(back->positions, original->positions);
  EXPECT_EQ(back->normals, original->normals);
  // Stops the test on a size mismatch, since the loop below indexes both arrays by the size of the
  // parsed one.
  ASSERT_EQ(back->uvs.size(), original->uvs.size());
  for (size_t i = 0; i < back->uvs.size(); ++i) EXPECT_EQ(back->uvs[i], original->uvs[i]) << i;
  EXPECT_EQ(back->colors, original->colors);
  EXPECT_EQ(back->indices, original->indices);
  EXPECT_EQ(back->bounds, original->bounds);
}

TEST(MeshText, CommentsPolygonsAndComputedNormals) {
  // A 2 x 2 floor tile given as one quad, corners clockwise seen from above, with no
  // normals: they are computed, and point up.
  auto mesh = ParseMeshText(
      "# floor tile\n"
      "\n"
      "f 0 1 2 3   # the faces may come before the vertices they use\n"
      "v -1 0 -1\r\n"
      "v -1 0 1\n"
      "\tv 1 0 1   # tabs and spaces both separate\n"
      "v +1 0 -1",  // no newline at the end
      "tile.mesh");
  ASSERT_EQ(mesh->triangleCount(), 2u);
  // A polygon is split as a fan around its first corner: 0 1 2 3 gives 0 1 2 and 0 2 3, which
  // keeps the winding of the quad.
  EXPECT_EQ(mesh->indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
  ASSERT_EQ(mesh->normals.size(), 4u);
  for (Vec3 n : mesh->normals) ExpectNear(n, {0, 1, 0});
  // For the first triangle the edges from corner 0 are (0, 0, 2) and (2, 0, 2); their cross
  // product is (0, 4, 0), which points up.
  for (size_t t = 0; t < mesh->triangleCount(); ++t) EXPECT_GT(mesh->triangle(t).Normal().y, 0);
  EXPECT_EQ(mesh->bounds, Bounds({-1, 0, -1}, {1, 0, 1}));
  EXPECT_TRUE(mesh->uvs.empty());
  EXPECT_TRUE(mesh->colors.empty());
}

TEST(MeshText, GivenNormalsAreStoredAtUnitLengthAndColoursDefaultToOpaque) {
  auto mesh = ParseMeshText(
      "v 0 0 0\nv 0 1 0\nv 1 0 0\n"
      "n 0 0 -2\nn 0 0 -0.5\nn 3 4 0\n"
      "c 1 0 0\nc 0 1 0 0.5\nc 0 0 1\n"
      "f 0 1 2\n",
      "tri.mesh");
  ExpectNear(mesh->normals[0], {0, 0, -1});
  // The given normal (3, 4, 0) has length 5, so it is stored as (0.6, 0.8, 0).
  ExpectNear(mesh->normals[2], {0.6f, 0.8f, 0});
  EXPECT_EQ(mesh->colors[0], Color(1, 0, 0, 1));
  EXPECT_EQ(mesh->colors[1], Color(0, 1, 0, 0.5f));
}

struct BadFile {
  const char* what;
  const char* text;
  const char* message;  // expected inside the error, after the file name
};

const char* const kTri = "v 0 0 0\nv 0 1 0\nv 1 0 0\n";

const BadFile kBadFiles[] = {
    {"unknown line kind", "v 0 0 0\nvt 0 0\n", "meshes/bad.mesh:2: unknown line kind \"vt\""},
    {"too few position values", "# box\nv 0 0\n", "meshes/bad.mesh:2: \"v\" takes x y z, found 2 values"},
    {"too many uv values", "v 0 0 0\nuv 0 0 0\n", "meshes/bad.mesh:2: \"uv\" takes u v, found 3 values"},
    {"not a number", "v 0 0 0\nv 0 1,5 0\n", "meshes/bad.mesh:2: \"1,5\" is not a number"},
    {"beyond the float range", "v 0 0 1e39\n", "meshes/bad.mesh:1: \"1e39\" is out of range"},
    {"nan", "v nan 0 0\n", "meshes/bad.mesh:1: \"nan\" is not a finite number"},
    {"face of two corners", "v 0 0 0\nf 0 1\n", "meshes/bad.mesh:2: \"f\" takes three or more vertex indices, found 2"},
    {"negative index", "v 0 0 0\nf 0 -1 2\n", "meshes/bad.mesh:2: \"-1\" is not a vertex index"},
    {"fractional index", "v 0 0 0\nf 0 1.0 2\n", "meshes/bad.mesh:2: \"1.0\" is not a vertex index"},
    {"index past the end", "v 0 0 0\nv 0 1 0\nv 1 0 0\n\nf 0 1 2\nf 0 2 3\n",
     "meshes/bad.mesh:6: vertex index 3 is out of range: the file has 3 vertices"},
    {"OBJ-style indices from 1", "v 0 0 0\nv 0 1 0\nv 1 0 0\nf 1 2 3\n",
     "meshes/bad.mesh:4: vertex index 3 is out of range"},
    {"normal of length zero", "v 0 0 0\nn 0 0 0\n", "meshes/bad.mesh:2: a normal of length zero"},
    {"colour out of range", "v 0 0 0\nc 1 2 0\n", "meshes/bad.mesh:2: colour value 2 is outside 0..1"},
    {"missing normal", "v 0 0 0\nv 0 1 0\nv 1 0 0\nn 0 0 -1\nn 0 0 -1\nf 0 1 2\n",
     "meshes/bad.mesh:4: 2 \"n\" lines for 3 \"v\" lines"},
    {"extra uv", "v 0 0 0\nv 0 1 0\nv 1 0 0\nf 0 1 2\nuv 0 0\nuv 0 0\nuv 0 0\nuv 1 1\n",
     "meshes/bad.mesh:5: 4 \"uv\" lines for 3 \"v\" lines"},
    {"no faces", "v 0 0 0\nv 0 1 0\nv 1 0 0\n", "meshes/bad.mesh: the mesh has no faces"},
    {"empty file", "", "meshes/bad.mesh: the mesh has no faces"},
};

class MeshTextBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(MeshTextBadFile, IsRefusedNamingFileAndLine) {
  std::string error = ParseError(GetParam().text);
  EXPECT_NE(error.find(GetParam().message), std::string::npos)
      << GetParam().what << "\n  got: " << error << "\n  want: " << GetParam().message;
}

// Turns each description into a valid test name, "OBJ-style indices from 1" becoming
// OBJ_style_indices_from_1. The cast matters because std::isalnum is undefined for negative char
// values.
INSTANTIATE_TEST_SUITE_P(Mesh, MeshTextBadFile, ::testing::ValuesIn(kBadFiles), [](const auto& info) {
  std::string n;
  for (char ch : std::string(info.param.what)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return n;
});

TEST(MeshText, AGoodTriangleParses) {  // the base the bad files above break
  EXPECT_EQ(ParseError(std::string(kTri) + "f 0 1 2\n"), "");
}

TEST(MeshText, LoaderReadsFilesUnderTheRootAndRefusesOtherPaths) {
  AssetLibrary assets("assets");
  RegisterMeshAssets(assets);
  AssetRef<Mesh> crate = assets.Load<Mesh>("meshes/crate.mesh");
  // Six faces with four corners of their own and two triangles each: 24 vertices and 12 triangles.
  EXPECT_EQ(crate->vertexCount(), 24u);
  EXPECT_EQ(crate->triangleCount(), 12u);
  EXPECT_EQ(crate->colors.size(), 24u);
  EXPECT_EQ(crate->bounds, Bounds({-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}));
  // Corners are duplicated between faces, so edges are matched by position rather than by index.
  EXPECT_EQ(testing::UnmatchedEdges(*crate), 0);
  for (size_t t = 0; t < crate->triangleCount(); ++t) {
    Triangle tri = crate->triangle(t);
    // The crate is convex, so a triangle faces outward exactly when its normal points the same way
    // as the line from the centre to its centroid.
    EXPECT_GT(Dot(tri.Normal(), (tri.a + tri.b + tri.c) / 3.0f - crate->bounds.center()), 0) << t;
    // Winding and stored normals must agree; index 3 * t is the first corner of triangle t.
    EXPECT_GT(Dot(tri.Normal(), crate->normals[crate->indices[3 * t]]), 0) << t;
  }

  // Gives "" if the load succeeds, which makes the searches below fail.
  auto refused = [&](const std::string& path) -> std::string {
    try {
      assets.Load<Mesh>(path);
    } catch (const AssetError& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_NE(refused("meshes/missing.mesh").find("meshes/missing.mesh: cannot open the mesh file"), std::string::npos);
  EXPECT_NE(refused("meshes/crate.obj").find("meshes/crate.obj: a mesh is a .mesh file"), std::string::npos);
}

}  // namespace
}  // namespace cb
