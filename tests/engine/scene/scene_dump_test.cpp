// Dumps: every described field in a fixed layout, floats in shortest round-trip form, and the
// same text for the same tree.
#include <cfloat>
#include <charconv>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/scene/scene_dump.h"
#include "tests/engine/scene/scene_fixture.h"

namespace cb::test {
namespace {

using nlohmann::json;

// Checks the text dump of loaded scenes, going from exact text to meaning and back. One small tree
// is compared character by character; the larger all_kinds.json scene is parsed back as JSON and
// compared by value. The parser's object type sorts its keys, so field order is checked on the raw
// text instead. The remaining tests cover a reference whose object was destroyed, two scenes
// stepped alike, and single floats sent through a position and read back bit for bit.
TEST_F(SceneFileTest, DumpOfASmallTreeIsExactlyThis) {
  Load(R"({"objects": [{"name": "Hub", "tag": "GameController", "layer": 2, "id": "hub",
    "position": [0.1, 0, -3], "children": [{"name": "Arm \"L\"", "active": false, "rotation": {"quat": [0, 1, 0, 0]}}],
    "components": [{"type": "ProbeTarget", "enabled": false, "fields": {"level": 3}}]}]})");
  // Values the file leaves out are still written, such as the tag "Untagged" and the unit scale,
  // while the id "hub" is not. The child's local position is zero, so its worldPosition equals its
  // parent's.
  EXPECT_EQ(DumpScene(scene), R"({
  "objects": [
    {
      "name": "Hub",
      "tag": "GameController",
      "layer": 2,
      "active": true,
      "position": [0.1, 0, -3],
      "rotation": [0, 0, 0, 1],
      "scale": [1, 1, 1],
      "worldPosition": [0.1, 0, -3],
      "components": [
        {
          "type": "ProbeTarget",
          "enabled": false,
          "fields": {
            "level": 3
          }
        }
      ],
      "children": [
        {
          "name": "Arm \"L\"",
          "tag": "Untagged",
          "layer": 0,
          "active": false,
          "position": [0, 0, 0],
          "rotation": [0, 1, 0, 0],
          "scale": [1, 1, 1],
          "worldPosition": [0.1, 0, -3],
          "components": [],
          "children": []
        }
      ]
    }
  ]
}
)");
}

TEST_F(SceneFileTest, DumpWritesEveryFieldKind) {
  LoadSceneFile(scene, registry, "all_kinds.json");
  json dump = json::parse(DumpScene(scene));
  const json& hub = dump["objects"][0];
  EXPECT_EQ(hub["worldPosition"], json::parse("[1, 2, 3]"));
  // The file turns this object by 90 degrees of yaw, so the quaternion's y is sin(45°), the square
  // root of 0.5.
  EXPECT_FLOAT_EQ(hub["rotation"][1].get<float>(), std::sqrt(0.5f));
  const json& f = hub["components"][0]["fields"];
  EXPECT_EQ(hub["components"][0]["type"], "Probe");
  // References are written as object paths, and an empty one as null. The delays 0.1 and 0.2 match
  // only if the shortest float text is written; a float widened to double would print as
  // 0.10000000149 and differ.
  const json expected = json::parse(R"({
    "flag": true, "count": 42, "speed": 3, "label": "hub probe", "size": [0.5, 0.25],
    "offset": [1.5, -2, 0.125], "turn": [0, 0, 0, 1], "mask": [8, 9, 31], "kind": "Ranged",
    "other": "Main Camera", "target": "Boss", "spawn": "templates/turret.json",
    "onClick": {"target": "GameManagers/UI", "operation": "Say", "arg": "hello"},
    "wave": {"count": 5, "kind": "Boss", "delays": [0.1, 0.2], "spawnPoint": "Main Camera"},
    "waves": [{"count": 1, "kind": "Melee", "delays": [], "spawnPoint": null},
              {"count": 0, "kind": "Ranged", "delays": [], "spawnPoint": "GameManagers"}],
    "friends": ["Main Camera", null, "GameManagers"], "numbers": [1, -2, 3], "names": ["a", "b"],
    "grid": [[1, 2], [], [3]]})");
  for (auto& [key, value] : expected.items()) EXPECT_EQ(f[key], value) << key;
  // Floats as floats: 128/255 is written so that it reads back as the same float.
  EXPECT_EQ(f["tint"][1].get<float>(), 128 / 255.0f);
  // Field order is the declared order.
  std::vector<std::string> keys;
  for (auto& [key, value] : f.items()) keys.push_back(key);
  // Nineteen fields are in the expected object and tint is checked apart, so a newly described
  // field fails here until it gets a check of its own.
  EXPECT_EQ(keys.size(), 20u);
  std::vector<std::string> declared;
  for (const FieldInfo& fi : TypeOf<Probe>().fields) declared.push_back(fi.name);
  size_t last = 0;
  std::string raw = DumpObject(*scene.roots()[0]);
  for (const std::string& name : declared) {
    // Each search starts where the previous name was found, so a field written ahead of its
    // declared place is not found from there on.
    size_t at = raw.find("\"" + name + "\":", last);
    ASSERT_NE(at, std::string::npos) << name;
    last = at;
  }
}

TEST_F(SceneFileTest, DumpOfDestroyedReferenceIsNull) {
  Load(R"({"objects": [{"name": "A", "id": "a"}, {"name": "B", "components": [{"type": "Probe", "fields": {"other": "@a"}}]}]})");
  // No frame runs between the destruction and the dump, so both the root list and the reference
  // must reflect it at once.
  scene.Destroy(scene.roots()[0]);
  json dump = json::parse(DumpScene(scene));
  ASSERT_EQ(dump["objects"].size(), 1u);
  EXPECT_TRUE(dump["objects"][0]["components"][0]["fields"]["other"].is_null());
}

TEST_F(SceneFileTest, SameFileGivesByteIdenticalDumps) {
  Scene other{Scene::Options{.assets = &library}};
  LoadSceneFile(scene, registry, "all_kinds.json");
  LoadSceneFile(other, registry, "all_kinds.json");
  // Equal steps in both scenes carry the comparison past loading, to the state after components
  // have started and updated.
  for (int i = 0; i < 3; ++i) {
    scene.RunFrame(1.0f / 60.0f);
    other.RunFrame(1.0f / 60.0f);
  }
  EXPECT_EQ(DumpScene(scene), DumpScene(other));
}

TEST(DumpFloats, ShortestTextThatReadsBackTheSameFloat) {
  // The values sit at the edges of the format: 1e-45f is the smallest denormal, and 16777217 (2^24
  // + 1) has no float of its own and becomes 16777216.
  const float values[] = {0.1f, 1.0f / 3.0f, 1e7f, 1e-5f, FLT_MAX, FLT_MIN, 1e-45f, -0.0f,
                          150.0f, 12.5f, 16777217.0f, 0.30000001f};
  for (float v : values) {
    Scene scene;
    SceneObject& o = scene.CreateObject("x");
    o.transform().SetLocalPosition({v, 0, 0});
    json dump = json::parse(DumpObject(o));
    float back = dump["position"][0].get<float>();
    // Bits are compared because -0.0f == 0.0f would hide a lost sign. A bare -0 would parse as an
    // integer zero, so the dump has to keep that value a float.
    EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << v;
  }
  Scene scene;
  SceneObject& o = scene.CreateObject("x");
  o.transform().SetLocalPosition({0.1f, 150.0f, 1e7f});
  // The shorter notation wins: 1e+07 takes five characters against eight for 10000000, while 150
  // is shorter without an exponent.
  EXPECT_NE(DumpObject(o).find("\"position\": [0.1, 150, 1e+07]"), std::string::npos) << DumpObject(o);
}

}  // namespace
}  // namespace cb::test
