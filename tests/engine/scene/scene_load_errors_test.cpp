// A refused file names where it went wrong and leaves the scene exactly as it was.
#include <string>
#include <vector>

#include "engine/scene/scene_reader.h"
#include "tests/engine/scene/scene_fixture.h"

namespace cb::test {
namespace {

// Feeds the scene loader files it must refuse and checks both the error and the state left behind.
// Most cases are rows of one table: each pairs a text with the location and message parts its
// SceneError must carry, and one parameterized test runs every row against a fresh fixture.
// Separate tests cover what a row cannot express: missing files, a stopped parse, absent or
// throwing asset loaders, errors seen by direct template loads, and the exact line and column of a
// bad value.
struct BadFile {
  // Becomes part of the generated test's name, so it has to be unique in the table and made of
  // letters and digits.
  const char* name;
  std::string text;
  // Expected location; "*" skips the check.
  const char* objectPath;
  // This and the field are compared in every row, with no skip mark: an empty string demands that
  // the error names no component or no field.
  const char* component;
  const char* field;
  std::vector<std::string> mentions;  // parts of the message a reader needs
  // Zero leaves the position unchecked. With a line given, the column only has to be above zero.
  int line = 0;                       // JSON syntax errors only
};

// One valid object (with a probe, a target and a template instance) precedes every error, so
// each case proves that what was built before the error is taken away again.
std::string SceneWith(const std::string& objects) {
  return R"({"objects": [
  {"name": "Root", "id": "root", "children": [
    {"name": "Plain", "id": "plain"},
    {"name": "Target", "id": "target", "components": [{"type": "ProbeTarget"}]}]},
  {"template": "templates/turret.json", "name": "Turret 1"},
  )" + objects + "]}";
}
std::string ProbeWith(const std::string& fields) {
  return R"({"name": "Root", "children": [{"name": "Child", "components": [
    {"type": "Probe", "fields": )" + fields + "}]}]}";
}

// Where a value fails decides how much location is known. 1e400 does not fit a double, so the
// parser stops before any object exists and the path, component and field stay empty. 1e39 fits a
// double but not a float, whose limit is about 3.4e38, so the field's own check refuses it and can
// name Root/Child, Probe and speed. In the same way 4294967296 is 2^32, a valid JSON number beyond
// the 32-bit int.
const std::vector<BadFile>& Cases() {
  static const std::vector<BadFile> cases = {
      {"JsonSyntax", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}", "", "", "",
       {"test.json:3:", "JSON syntax"}, 3},
      {"JsonTruncated", "{\"objects\": [", "", "", "", {"JSON syntax", "end of input"}, 1},
      {"NumberBeyondDouble", SceneWith(ProbeWith(R"({"speed": 1e400})")), "", "", "",
       {"number overflow parsing '1e400'"}, 7},
      {"UnknownComponent",
       SceneWith(R"({"name": "Root", "children": [{"name": "Child", "components": [{"type": "Prob"}]}]})"),
       "Root/Child", "Prob", "", {"unknown component type", "did you mean \"Probe\""}},
      {"UnknownField", SceneWith(ProbeWith(R"({"speeed": 2})")), "Root/Child", "Probe", "speeed",
       {"unknown field", "did you mean \"speed\""}},
      {"IntFieldRefusesFraction", SceneWith(ProbeWith(R"({"count": 1.5})")), "Root/Child", "Probe",
       "count", {"whole number", "1.5"}},
      {"IntBeyondRange", SceneWith(ProbeWith(R"({"count": 4294967296})")), "Root/Child", "Probe",
       "count", {"beyond the int range"}},
      {"FloatBeyondRange", SceneWith(ProbeWith(R"({"speed": 1e39})")), "Root/Child", "Probe", "speed",
       {"beyond the float range"}},
      {"StringGivenNumber", SceneWith(ProbeWith(R"({"label": 3})")), "Root/Child", "Probe", "label",
       {"string field"}},
      {"WrongKindInsideRecord", SceneWith(ProbeWith(R"({"wave": {"count": "many"}})")), "Root/Child",
       "Probe", "wave.count", {"whole number"}},
      {"WrongKindInsideList", SceneWith(ProbeWith(R"({"waves": [{"count": 1}, {"kind": 3}]})")),
       "Root/Child", "Probe", "waves[1].kind", {"ProbeKind"}},
      {"UnknownRecordField", SceneWith(ProbeWith(R"({"wave": {"cuont": 1}})")), "Root/Child", "Probe",
       "wave.cuont", {"did you mean \"count\""}},
      {"UnknownEnumName", SceneWith(ProbeWith(R"({"kind": "Sniper"})")), "Root/Child", "Probe", "kind",
       {"\"Sniper\" is not a ProbeKind", "Melee, Ranged, Boss"}},
      {"ColourOutOfRange", SceneWith(ProbeWith(R"({"tint": [255, 0, 0]})")), "Root/Child", "Probe",
       "tint", {"0..1"}},
      {"LayerOutOfRange", SceneWith(ProbeWith(R"({"mask": [8, 32]})")), "Root/Child", "Probe", "mask",
       {"0..31"}},
      {"UnknownId", SceneWith(ProbeWith(R"({"other": "@cam"})")), "Root/Child", "Probe", "other",
       {"unknown id \"@cam\"", "root"}},
      {"ReferenceWithoutAt", SceneWith(ProbeWith(R"({"other": "root"})")), "Root/Child", "Probe",
       "other", {"\"@id\""}},
      {"DuplicateId", SceneWith(R"({"name": "Again", "id": "plain"})"), "Again", "", "id",
       {"already taken by object \"Root/Plain\""}},
      {"ComponentRefWithoutThatComponent", SceneWith(ProbeWith(R"({"target": "@plain"})")),
       "Root/Child", "Probe", "target", {"\"@plain\"", "Root/Plain", "no ProbeTarget component"}},
      {"BindingToUnknownOperation",
       SceneWith(ProbeWith(R"({"onClick": {"target": "@target", "operation": "Pull"}})")), "Root/Child",
       "Probe", "onClick", {"no operation \"Pull\"", "did you mean \"Push\""}},
      {"BindingWithWrongArgKind",
       SceneWith(ProbeWith(R"({"onClick": {"target": "@target", "operation": "SetLevel", "arg": "x"}})")),
       "Root/Child", "Probe", "onClick", {"ProbeTarget.SetLevel takes an int argument"}},
      {"BindingArgToOperationWithoutOne",
       SceneWith(ProbeWith(R"({"onClick": {"target": "@target", "operation": "Push", "arg": 1}})")),
       "Root/Child", "Probe", "onClick", {"takes no argument"}},
      {"MissingAssetFile", SceneWith(ProbeWith(R"({"spawn": "templates/missing.json"})")),
       "Root/Child", "Probe", "spawn", {"cannot load template \"templates/missing.json\"", "no such file"}},
      {"MissingTemplateOfInstance", SceneWith(R"({"template": "templates/nope.json", "name": "N"})"),
       "N", "", "template", {"templates/nope.json"}},
      {"SelfIncludingTemplate", SceneWith(R"({"template": "templates/self.json"})"), "*", "", "template",
       {"templates/self.json", "refers to itself"}},
      {"TemplatesIncludingEachOther", SceneWith(R"({"template": "templates/loop_a.json"})"), "*", "",
       "template", {"templates/loop_a.json", "templates/loop_b.json", "refers to itself"}},
      {"BrokenTemplate", SceneWith(R"({"template": "templates/broken.json", "name": "B"})"), "B", "",
       "template", {"templates/broken.json:1:", "object \"Broken\": component \"Probe\": field \"count\""}},
      {"UnknownObjectKey", SceneWith(R"({"name": "Moved", "postion": [1, 2, 3]})"), "Moved", "",
       "postion", {"did you mean \"position\""}},
      {"UnknownComponentKey",
       SceneWith(R"({"name": "C", "components": [{"type": "Probe", "feilds": {}}]})"), "C", "Probe",
       "feilds", {"unknown component key"}},
      {"ObjectWithoutName", SceneWith(R"({"tag": "Nameless"})"), "objects[2]", "", "name",
       {"needs a \"name\""}},
      {"LayerOfObject", SceneWith(R"({"name": "L", "layer": 40})"), "L", "", "layer", {"0..31"}},
      {"TemplateInstanceWithUnknownKey",
       SceneWith(R"({"template": "templates/turret.json", "name": "T", "fields": {}})"), "T", "",
       "fields", {"template instance"}},
      {"InstanceChildOverrideWithUnknownKey",
       SceneWith(R"({"template": "templates/turret.json", "name": "T",
                    "children": [{"name": "Barrel", "colour": 1}]})"), "T/Barrel", "", "colour",
       {"unknown object key"}},
      {"DuplicateKey", SceneWith(R"({"name": "D", "tag": "a", "tag": "b"})"), "", "", "",
       {"\"tag\" appears twice"}},
      {"OverrideOfTwoNamesakes",
       SceneWith(R"({"template": "templates/twins.json", "name": "T", "children": [{"name": "Arm", "tag": "x"}]})"),
       "T/Arm", "", "name", {"2 children of the template are named \"Arm\"", "ambiguous"}},
      // Nine files under 1 KB that would expand to 10^8 objects.
      {"TemplateBomb", SceneWith(R"({"template": "templates/bomb/bomb_1.json", "name": "B"})"), "B", "",
       "template", {"templates/bomb/bomb_4.json", "more than 100000 objects"}},
      {"AbsoluteAssetPath", SceneWith(R"({"template": "/etc/passwd", "name": "P"})"), "P", "", "template",
       {"/etc/passwd: an asset path is relative to the assets folder and stays inside it"}},
      {"AssetPathClimbingOut", SceneWith(R"({"template": "templates/../../../x.json", "name": "P"})"), "P", "",
       "template", {"../../x.json: an asset path", "no .."}},
      // What follows a NUL must reach the reader.
      {"NulInAName", SceneWith(R"({"name": "N\u0000X", "colour": 1})"), "*", "", "colour",
       {"N\\u0000X", "unknown object key"}},
      {"NestedTooDeep", std::string(300, '[') + std::string(300, ']'), "", "", "",
       {"nested deeper than"}},
      {"TopLevelTypo", R"({"objcts": []})", "", "", "objcts", {"unknown top-level key"}},
      {"TemplateFileAsScene", R"({"root": {"name": "R"}})", "", "", "root",
       {"\"root\" is for template files"}},
  };
  return cases;
}

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadSceneFile : public SceneFileTest, public ::testing::WithParamInterface<BadFile> {};

// Puts one live object into the scene, attempts the bad load, checks the error, then compares the
// scene with what was there before, both at once and after a frame.
TEST_P(BadSceneFile, IsRefusedWithItsLocationAndLeavesTheSceneUnchanged) {
  const BadFile& bad = GetParam();
  SceneObject& existing = scene.CreateObject("Existing");
  existing.AddComponent<Probe>();
  // Drops whatever adding the probe logged, so the list compared at the end holds only calls made
  // from here on.
  calls().clear();
  const size_t objectsBefore = scene.objectCount();
  const size_t componentsBefore = scene.FindComponents<Component>(true).size();

  try {
    Load(bad.text);
    // FAIL leaves the test at once, so the checks for an unchanged scene do not run against a file
    // that was accepted.
    FAIL() << "accepted a bad file";
  } catch (const SceneError& e) {
    const std::string message = e.what();
    // The message has to stay on one line even when it quotes text from the file.
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    // rfind with position 0 can match only at the start, so this tests for a prefix. The name is
    // the default file argument of Load.
    EXPECT_EQ(message.rfind("test.json", 0), 0u) << message;
    // NulInAName needs the skip: its path contains a NUL, and an expected const char* would end
    // there, comparing only "N".
    if (std::string(bad.objectPath) != "*") {
      EXPECT_EQ(e.where().objectPath, bad.objectPath) << message;
    }
    EXPECT_EQ(e.where().component, bad.component) << message;
    EXPECT_EQ(e.where().field, bad.field) << message;
    for (const std::string& m : bad.mentions) EXPECT_NE(message.find(m), std::string::npos) << message;
    if (bad.line) {
      EXPECT_EQ(e.where().line, bad.line) << message;
      EXPECT_GT(e.where().column, 0) << message;
    }
  }

  EXPECT_EQ(scene.objectCount(), objectsBefore);
  // Has to stop the test on failure, because the next line indexes the first root.
  ASSERT_EQ(scene.roots().size(), 1u);
  // Compares addresses, so an equal object rebuilt in place of the old one would not pass.
  EXPECT_EQ(scene.roots()[0], &existing);
  EXPECT_EQ(scene.FindComponents<Component>(true).size(), componentsBefore);
  // Starting is put off until the first frame, so an object left over from the refused file might
  // show itself only now, as an extra line in the call log.
  scene.RunFrame(1.0f / 60.0f);
  // Only the object that was there before wakes; nothing of the refused file ever did.
  EXPECT_EQ(calls(), (std::vector<std::string>{"Existing:start", "Existing:update"}));
  // Counted again because the frame could have added or removed objects after the first count.
  EXPECT_EQ(scene.objectCount(), objectsBefore);
}

// Names each test after its row, so a failure shows UnknownField rather than an index.
INSTANTIATE_TEST_SUITE_P(Table, BadSceneFile, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Paths are resolved against the library's folder, tests/fixtures/scenes, and the message must
// give the path as the caller wrote it.
TEST_F(SceneFileTest, AMissingSceneFileOrAFolderNamesThePath) {
  const std::pair<const char*, const char*> cases[] = {
      {"scenes/absent.json", "scenes/absent.json: no such file"},
      {"templates", "templates: it is a folder"},
  };
  for (const auto& [path, expected] : cases) {
    try {
      LoadSceneFile(scene, registry, path);
      // Records the failure without leaving the test, so the second path is still tried.
      ADD_FAILURE() << path;
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(scene.objectCount(), 0u);
}

// The parser does constant work per value: the library's own builder with a position callback
// rescanned the parent list at each object's end (80 000 siblings took 15 s). Not timed here
// (bench/bench_scene_load.cpp measures it); this proves the many siblings all arrive, in order,
// with their positions, and that a quit request ends a long parse.
TEST_F(SceneFileTest, ManySiblingsLoadWholeAndAQuitRequestStopsTheParse) {
  std::string text = "{\"objects\": [\n";
  // The separator goes before every entry but the first, since a trailing comma would be a syntax
  // error. The result is about 400 KB of text.
  for (int i = 0; i < 20000; ++i) text += std::string(i ? ",\n" : "") + "{\"name\": \"O" + std::to_string(i) + "\"}";
  text += "]}";
  Load(text);
  // Guards the index below: the last of 20000 roots is number 19999, and its name shows that file
  // order was kept.
  ASSERT_EQ(scene.roots().size(), 20000u);
  EXPECT_EQ(scene.roots()[19999]->name(), "O19999");

  scene_detail::JsonDocument doc;
  int asked = 0;
  try {
    // The callback answers false the first time and true the second. The parser therefore has to
    // ask at least twice within this text, carry on after a false, and turn a true into a
    // SceneError. If it asked only once, the parse would finish and the next line would report it.
    scene_detail::ParseJson(text, "many.json", doc, [&] { return ++asked == 2; });
    ADD_FAILURE() << "the parse was not stopped";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("loading stopped: quit requested"), std::string::npos) << e.what();
  }
}

TEST_F(SceneFileTest, AssetFieldWithoutLibraryIsAnErrorNotACrash) {
  // Built without options, so it has no asset library, while the fixture's registry still knows
  // the Probe type. The load thus gets as far as the template field before it fails.
  Scene bare;
  try {
    LoadSceneText(bare, registry,
                  R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"spawn": "templates/turret.json"}}]}]})",
                  "bare.json");
    FAIL();
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("no asset library"), std::string::npos) << e.what();
  }
  // The object holding the field must be gone too, as after any other refused file.
  EXPECT_EQ(bare.objectCount(), 0u);
}

// A loader may throw something other than the library's own error type. The loader of scenes must
// still turn it into a SceneError that has the field's location and keeps the original text.
TEST_F(SceneFileTest, LoaderThrowingAnythingStillNamesTheField) {
  // Registered under the "template" type after the fixture has set up the library, so the load
  // below must reach this loader and not the usual one.
  library.RegisterLoader("template", [](AssetLibrary&, const std::string&) -> std::shared_ptr<Asset> {
    throw std::runtime_error("disk on fire");
  });
  try {
    Load(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"spawn": "templates/turret.json"}}]}]})");
    FAIL();
  } catch (const SceneError& e) {
    EXPECT_EQ(e.where().field, "spawn");
    EXPECT_NE(std::string(e.what()).find("disk on fire"), std::string::npos) << e.what();
  }
  EXPECT_EQ(scene.objectCount(), 0u);
}

// The same broken files give a SceneError when a scene refers to them, as the table shows; asked
// for directly, they must surface as AssetError. The order matters: broken.json is loaded again
// last, to show that its first failure was not remembered as a result.
TEST_F(SceneFileTest, TemplateErrorsReachDirectLoadsAsAssetError) {
  // Game code loads templates through the library too; it sees the library's error type.
  EXPECT_THROW(library.Load<TemplateAsset>("templates/broken.json"), AssetError);
  EXPECT_THROW(library.Load<TemplateAsset>("templates/self.json"), AssetError);
  // A failed load is not cached: a fixed file would load next time.
  EXPECT_THROW(library.Load<TemplateAsset>("templates/broken.json"), AssetError);
}

}  // namespace
}  // namespace cb::test

namespace cb::test {
namespace {

// Checks exact positions, which the table above leaves open. Both numbers count from 1, and the
// column is that of the value's first character, not of its key.
TEST_F(SceneFileTest, ValueErrorsGiveTheLineAndColumnOfTheValue) {
  struct Case {
    const char* text;
    int line, column;
  };
  const Case cases[] = {
      // A number: the parser reads one character past it.
      {"{\"objects\": [\n  {\"name\": \"A\",\n   \"components\": [{\"type\": \"Probe\", \"fields\": {\n     \"count\": 1.5\n}}]}]}",
       4, 15},
      {"{\"objects\": [\n  {\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"count\": 1.5,\n \"x\": 1}}]}]}",
       2, 70},
      // A string with an escaped quote inside.
      {"{\"objects\": [\n\n  {\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"kind\": \"Sn\\\"iper\"}}]}]}",
       3, 69},
      // The unknown component's type, and a literal.
      {"{\"objects\": [{\"name\": \"A\", \"components\": [\n    {\"type\": \"Nope\"}]}]}", 2, 14},
      {"{\"objects\": [{\"name\": \"A\",\n \"active\": null}]}", 2, 12},
      // A repeated key: where the second one is.
      {"{\"objects\": [{\"name\": \"A\",\n\n \"name\": \"B\"}]}", 3, 8},
  };
  for (const Case& c : cases) {
    // Adds the case's text to any failure inside the loop, since the assertions themselves do not
    // say which case is running.
    SCOPED_TRACE(c.text);
    try {
      Load(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
      EXPECT_EQ(e.where().line, c.line) << e.what();
      EXPECT_EQ(e.where().column, c.column) << e.what();
      // The position must also open the message, in the form "test.json:4:15: ", and agree with
      // the numbers held in the error.
      std::string prefix = "test.json:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": ";
      EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace cb::test
