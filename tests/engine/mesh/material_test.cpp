/*
 * Covers the JSON material parser on texts held in memory, then loading materials through the
 * asset library. Good texts are compared field by field. Bad ones sit in a table that gtest runs
 * one test per row: ParseError turns the thrown AssetError into a string, which is searched for
 * the row's message. The loading test opens "assets" as a relative path, so it depends on the
 * working directory.
 */
#include <gtest/gtest.h>

#include "engine/mesh/asset_loaders.h"
#include "engine/mesh/register.h"

namespace cb {
namespace {

// Returns "" when the text parses. The messages in the table are all non-empty, so a bad text that
// is accepted fails its row. The path is fixed because several rows expect the error to contain
// it.
std::string ParseError(const std::string& text) {
  try {
    ParseMaterialJson(text, "materials/bad.json");
  } catch (const AssetError& e) {
    return e.what();
  }
  return "";
}

TEST(Material, EveryFieldIsRead) {
  auto m = ParseMaterialJson(R"({
      "color": [0.8, 0.2, 0.1],
      "texture": "textures/enemy.png",
      "shading": "Flat",
      "emission": "#FF800040",
      "transparent": true,
      "doubleSided": true })",
                             "materials/enemy.json");
  EXPECT_EQ(m->color, Color(0.8f, 0.2f, 0.1f, 1));
  EXPECT_EQ(m->texture, "textures/enemy.png");
  EXPECT_EQ(m->shading, ShadingMode::Flat);
  // The hex pairs are read as red, green, blue, alpha: FF 80 00 40 is 255, 128, 0, 64, each
  // divided by 255.
  EXPECT_EQ(m->emission, Color(1, 128 / 255.0f, 0, 64 / 255.0f));
  EXPECT_TRUE(m->transparent);
  EXPECT_TRUE(m->doubleSided);
}

TEST(Material, AnEmptyObjectIsTheDefaultMaterial) {
  auto m = ParseMaterialJson("{}", "materials/plain.json");
  EXPECT_EQ(m->color, Color::White());
  EXPECT_EQ(m->texture, "");
  EXPECT_EQ(m->shading, ShadingMode::Lit);
  EXPECT_EQ(m->emission, Color::Black());
  EXPECT_FALSE(m->transparent);
  EXPECT_FALSE(m->doubleSided);
}

struct BadMaterial {
  const char* what;
  const char* text;
  const char* message;
};

const BadMaterial kBadMaterials[] = {
    // The position is the last character of the token where the parser stopped.
    {"syntax error with position", "{\n  \"color\": [1, 1, 1],\n  \"shading\" \"Lit\"\n}",
     "materials/bad.json:3:17: JSON syntax error"},
    {"trailing comma", "{\"color\": [1, 1, 1],}", "materials/bad.json:1:21: JSON syntax error"},
    {"not an object", "[1, 1, 1]", "materials/bad.json: a material file is one JSON object"},
    {"misspelt field", "{\"colour\": [1, 0, 0]}", "materials/bad.json: unknown field \"colour\""},
    {"colour of two values", "{\"color\": [1, 0]}", "field \"color\": expected [r, g, b]"},
    {"colour above 1", "{\"color\": [1.5, 0, 0]}", "field \"color\": value 1.5 is outside 0..1"},
    {"negative emission", "{\"emission\": [0, -0.1, 0]}", "field \"emission\": value -0.1 is outside 0..1"},
    {"colour as text", "{\"color\": \"red\"}", "field \"color\": expected [r, g, b]"},
    {"bad hex digit", "{\"color\": \"#FF00GG\"}", "field \"color\": \"#FF00GG\" is not a hex colour"},
    {"unknown shading", "{\"shading\": \"Phong\"}", "field \"shading\": expected \"Lit\", \"Flat\" or \"Unlit\", found \"Phong\""},
    {"shading in lower case", "{\"shading\": \"lit\"}", "field \"shading\""},
    {"flag as a number", "{\"transparent\": 1}", "field \"transparent\": expected true or false, found 1"},
    {"texture as a number", "{\"texture\": 3}", "field \"texture\": expected an image path"},
    {"repeated key", "{\"color\": [1, 0, 0],\n \"color\": [0, 1, 0]}",
     "materials/bad.json:2:8: the key \"color\" appears twice; keep one"},
    {"number beyond the double range", "{\"color\": [1e400, 0, 0]}",
     "materials/bad.json:1:17: number overflow parsing '1e400'"},
    {"number beyond the float range", "{\"color\": [1e39, 0, 0]}", "value 1e+39 is outside 0..1"},
};

class MaterialBadFile : public ::testing::TestWithParam<BadMaterial> {};

TEST_P(MaterialBadFile, IsRefusedNamingFileAndField) {
  std::string error = ParseError(GetParam().text);
  EXPECT_NE(error.find(GetParam().message), std::string::npos)
      << GetParam().what << "\n  got: " << error << "\n  want: " << GetParam().message;
}

// Spaces and punctuation are not allowed in gtest names, so "colour above 1" runs as
// colour_above_1. Rows need descriptions that still differ after this replacement.
INSTANTIATE_TEST_SUITE_P(Mesh, MaterialBadFile, ::testing::ValuesIn(kBadMaterials), [](const auto& info) {
  std::string n;
  for (char ch : std::string(info.param.what)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return n;
});

TEST(Material, LoaderReadsShippedFilesAndTheBuiltinDefault) {
  AssetLibrary assets("assets");
  RegisterMeshAssets(assets);
  AssetRef<Material> shipped = assets.Load<Material>("materials/default.json");
  EXPECT_EQ(shipped->color, Color::White());
  EXPECT_EQ(shipped->shading, ShadingMode::Lit);
  EXPECT_EQ(shipped->path(), "materials/default.json");
  AssetRef<Material> builtin = assets.Load<Material>("builtin:default");
  EXPECT_EQ(builtin->color, Color::White());

  for (const char* path : {"materials/missing.json", "builtin:red"}) {
    try {
      assets.Load<Material>(path);
      // A non-fatal failure, so the second path is still tried.
      ADD_FAILURE() << path << " loaded";
    } catch (const AssetError& e) {
      // Searching backwards from position 0 can match only at the start, so this demands that the
      // message begins with the path.
      EXPECT_EQ(std::string(e.what()).rfind(path, 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace cb
