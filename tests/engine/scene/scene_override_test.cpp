// Live fields written back into a scene file's text: in place where the file gives them,
// added where it does not, as override entries inside template instances; the rest of the
// text kept as it was, and the result read back by the loader gives the live values.
#include "engine/scene/scene_override.h"

#include "tests/engine/scene/scene_fixture.h"

namespace cb::test {
namespace {

class SceneOverrideTest : public SceneFileTest {
 protected:
  // The text with `fields` of `object`'s first Probe written into it.
  std::string Override(const std::string& text, const std::string& object, const std::vector<std::string>& fields) {
    return OverrideFieldsInSceneText(text, "test.json", *Get(object).GetComponent<Probe>(), fields);
  }
  // `text` loaded into a scene of its own; the first Probe of the object at `path`.
  Probe& Reload(const std::string& text, std::string_view path) {
    reloaded_ = std::make_unique<Scene>(Scene::Options{.seed = 1, .assets = &library});
    LoadSceneText(*reloaded_, registry, text, "test.json");
    const size_t slash = path.find('/');
    SceneObject* o = reloaded_->Find(path.substr(0, slash));
    if (o && slash != std::string_view::npos) o = o->FindChild(path.substr(slash + 1));
    if (!o) throw std::runtime_error("no " + std::string(path) + " in the reloaded scene");
    return *o->GetComponent<Probe>();
  }

 private:
  std::unique_ptr<Scene> reloaded_;
};

constexpr const char* kHome = R"({
  // Where the probe lives.
  "objects": [
    {
      "name": "Home",
      "children": [
        { "name": "Probe", "components": [
          { "type": "ProbeTarget" },
          { "type": "Probe", "fields": { "count": 3, /* tuned by hand */ "speed": 1.5, "other": "@home" } }
        ] }
      ],
      "id": "home"
    }
  ]
}
)";

TEST_F(SceneOverrideTest, AFileObjectsFieldsAreReplacedInPlaceOrAddedAndTheRestOfTheTextStays) {
  Load(kHome);
  Probe& live = *Get("Probe").GetComponent<Probe>();
  live.count = 12;
  live.tint = Color{1, 0.5f, 0, 1};
  live.kind = ProbeKind::Boss;
  live.numbers = {4, 5};
  const std::string out = Override(kHome, "Probe", {"count", "tint", "kind", "numbers"});

  // The count's value changed where it stood; the new fields follow the last one, on its line.
  EXPECT_NE(out.find(R"({ "count": 12, /* tuned by hand */ "speed": 1.5, "other": "@home", "tint": [1, 0.5, 0, 1], )"
                     R"("kind": "Boss", "numbers": [4, 5] } })"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("  // Where the probe lives.\n"), std::string::npos);
  Probe& back = Reload(out, "Home/Probe");
  EXPECT_EQ(back.count, 12);
  EXPECT_EQ(back.tint, (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(back.kind, ProbeKind::Boss);
  EXPECT_EQ(back.numbers, (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(back.speed, 1.5f);
  EXPECT_EQ(back.other.get(), back.sceneObject().parent());

  // Saving the same values again changes nothing.
  EXPECT_EQ(Override(out, "Probe", {"count", "tint", "kind", "numbers"}), out);
}

TEST_F(SceneOverrideTest, AComponentWithoutFieldsInTheFileGetsThem) {
  const std::string text = R"({"objects": [{"name": "Solo", "components": [{"type": "Probe"}]}]})";
  Load(text);
  Get("Solo").GetComponent<Probe>()->size = Vec2{3, 4};
  const std::string out = Override(text, "Solo", {"size"});
  EXPECT_EQ(out, R"({"objects": [{"name": "Solo", "components": [{"type": "Probe", "fields": { "size": [3, 4] }}]}]})");
  EXPECT_EQ(Reload(out, "Solo").size, (Vec2{3, 4}));
}

// Inside a copy the file lists only what differs from the template; the save adds override
// entries for what it does not list, and the template's other values stay.
TEST_F(SceneOverrideTest, InsideATemplateInstanceTheSaveAddsOverrideEntries) {
  const std::string text = R"({
  "objects": [
    { "template": "templates/turret_pair.json", "name": "Pair" },
    { "template": "templates/turret.json", "name": "Lone" }
  ]
})";
  Load(text);
  Get("Left").GetComponent<Probe>()->speed = 4.25f;
  Get("Lone").GetComponent<Probe>()->count = 9;
  std::string out = Override(text, "Left", {"speed"});
  out = OverrideFieldsInSceneText(out, "test.json", *Get("Lone").GetComponent<Probe>(), {"count"});

  Probe& left = Reload(out, "Pair/Left");
  EXPECT_EQ(left.speed, 4.25f);
  EXPECT_EQ(left.label, "turret");  // the template's
  EXPECT_EQ(left.other.get(), left.sceneObject().child(0));
  EXPECT_EQ(Reload(out, "Pair/Right").speed, 1.5f);
  EXPECT_EQ(Reload(out, "Lone").count, 9);
}

TEST_F(SceneOverrideTest, WhatTheFileCannotSayIsRefusedNamingTheFix) {
  const std::string text = R"({"objects": [
    {"name": "Home", "components": [{"type": "Probe"}]},
    {"template": "templates/turret.json"},
    {"name": "Twin", "components": [{"type": "Probe"}]},
    {"name": "Twin"}]})";
  Load(text);
  scene.CreateObject("Spawned").AddComponent<Probe>();
  Get("Home").AddComponent<ProbeTarget>();
  struct Case {
    const char* object;
    std::string field;
    const char* problem;
  };
  const Case cases[] = {
      {"Spawned", "count", "made while the game ran"},
      {"Turret", "count", "template instance without a \"name\""},
      {"Twin", "count", "sibling of the same name"},
      {"Home", "other", "holds a reference"},
      {"Home", "turn", "a rotation"},
      {"Home", "waves", "holds a reference"},  // a record in the list holds one
      {"Home", "nonsense", "no such field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.object) + "." + c.field);
    try {
      Override(text, c.object, {c.field});
      ADD_FAILURE() << "written";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("test.json"), std::string::npos) << e.what();
    }
  }
  // A component added while the game ran has no entry to write into.
  try {
    OverrideFieldsInSceneText(text, "test.json", *Get("Home").GetComponent<ProbeTarget>(), {"level"});
    ADD_FAILURE() << "written";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("added while the game ran"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace cb::test
