// The overlay's field rows read a component through its reflection and write edits back
// through it: each editable kind takes its own value, and anything a field cannot hold is
// refused with the field left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/app/output_file.h"
#include "engine/core/scene.h"
#include "engine/overlay/dev_overlay.h"
#include "engine/overlay/field_rows.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/store/temp_folder.h"

namespace cb::test {
namespace {

// Builds a component with fields of many kinds, lists it with ReflectFields, writes to it with
// EditField, and checks both against the component's own members. The fixture tests share one
// small scene in which the component on Holder refers to two other objects, and they look up a new
// row by label for each edit. The last test does without the fixture: it loads a scene from a
// temporary file, edits through DevOverlay and saves, which shows that edits made in the overlay
// are kept apart from direct changes to the component.
enum class Mood { Calm, Angry };
// The Mood parameter has no name because it only selects this overload. The static is built on the
// first call and outlives it, so the returned reference stays valid. Edits are matched against
// these names: "Angry" becomes 1, while "Sleepy" finds no entry and is refused.
const EnumInfo& EnumInfoOf(Mood) {
  static const EnumInfo info{"Mood", {{"Calm", 0}, {"Angry", 1}}};
  return info;
}

// Nested record whose members appear one level below the field that holds it. Its defaults are
// expected values too: "100" and "0.5" in the row texts, and health 100 after the reload.
struct Stats {
  CB_RECORD(Stats)
  int32_t health = 100;
  float armour = 0.5f;
};
void Stats::Describe(TypeBuilder<Stats>& t) {
  t.Field("health", &Stats::health);
  t.Field("armour", &Stats::armour);
}

// The initial values are test data. The row texts spell them out, and the save test expects speed
// to come back as 1.5, so changing a default means changing those expectations.
class Tuned : public Component {
  CB_COMPONENT(Tuned, Component)
 public:
  bool alive = true;
  int32_t count = 3;
  float speed = 1.5f;
  Mood mood = Mood::Calm;
  Color tint{1, 0, 0, 1};
  Vec2 size{1, 2};
  Vec3 offset{0, 1, 0};
  LayerMask mask;
  std::string label = "crate";
  Ref<SceneObject> target;
  Ref<Tuned> buddy;
  Stats stats;
  std::vector<float> steps{0.25f, 0.5f};
};
// The order of these calls is the order of the rows. A field added here needs its label and its
// text inserted at the same position in the two expected lists.
void Tuned::Describe(TypeBuilder<Tuned>& t) {
  t.Field("alive", &Tuned::alive);
  t.Field("count", &Tuned::count);
  t.Field("speed", &Tuned::speed);
  t.Field("mood", &Tuned::mood);
  t.Field("tint", &Tuned::tint);
  t.Field("size", &Tuned::size);
  t.Field("offset", &Tuned::offset);
  t.Field("mask", &Tuned::mask);
  t.Field("label", &Tuned::label);
  t.Field("target", &Tuned::target);
  t.Field("buddy", &Tuned::buddy);
  t.Field("stats", &Tuned::stats);
  t.Field("steps", &Tuned::steps);
}

// The scene must stay the first member: the references below are initialised from it in
// declaration order. Goal is a child of Holder, which is why its row reads "Holder/Goal".
struct FieldFixture : ::testing::Test {
  Scene scene;
  SceneObject& holder = scene.CreateObject("Holder");
  SceneObject& goal = scene.CreateObject("Goal", &holder);
  SceneObject& friendObject = scene.CreateObject("Friend");
  Tuned& tuned = holder.AddComponent<Tuned>();

  FieldFixture() {
    tuned.target = &goal;
    // A reference to a component rather than to an object, so its row names the type as well:
    // "Friend (Tuned)".
    tuned.buddy = &friendObject.AddComponent<Tuned>();
  }

  // Returns a copy of the first row with this label, whatever its depth, so "health" finds the
  // member inside stats and labels must not repeat across levels. An unknown label records a
  // failure and yields an empty row; the test itself goes on.
  FieldRow Row(const std::string& label) {
    for (FieldRow& r : ReflectFields(tuned))
      if (r.label == label) return r;
    ADD_FAILURE() << "no row " << label;
    return {};
  }
};

TEST_F(FieldFixture, RowsListEveryFieldInDeclaredOrderWithRecordsAndListsOpenedBelow) {
  std::vector<std::string> labels, texts;
  for (const FieldRow& r : ReflectFields(tuned)) {
    // Depth is turned into leading dots, so health at depth 1 becomes ".health" and a single
    // comparison covers both order and nesting.
    labels.push_back(std::string(static_cast<size_t>(r.depth), '.') + r.label);
    texts.push_back(r.text);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"alive", "count", "speed", "mood", "tint", "size", "offset", "mask",
                                              "label", "target", "buddy", "stats", ".health", ".armour", "steps",
                                              ".[0]", ".[1]"}));
  EXPECT_EQ(texts, (std::vector<std::string>{"true", "3", "1.5", "Calm", "(1, 0, 0, 1)", "(1, 2)", "(0, 1, 0)", "0",
                                             "\"crate\"", "Holder/Goal", "Friend (Tuned)", "Stats", "100", "0.5",
                                             "2 entries", "0.25", "0.5"}));
}

TEST_F(FieldFixture, EditsWriteTheLiveFieldThroughReflection) {
  EXPECT_TRUE(EditField(Row("alive"), false));
  EXPECT_TRUE(EditField(Row("count"), 7.0));
  EXPECT_TRUE(EditField(Row("speed"), 4.25));
  EXPECT_TRUE(EditField(Row("mood"), std::string("Angry")));
  EXPECT_TRUE(EditField(Row("tint"), Color{0, 1, 0, 0.5f}));
  EXPECT_TRUE(EditField(Row("size"), Vec2{3, 4}));
  EXPECT_TRUE(EditField(Row("offset"), Vec3{1, 2, 3}));
  EXPECT_TRUE(EditField(Row("mask"), 5.0));
  EXPECT_TRUE(EditField(Row("health"), 80.0));  // inside the record
  EXPECT_TRUE(EditField(Row("[1]"), 0.75));     // inside the list

  // Read from the members, not from new rows, so an edit that reached only a row's copy would fail
  // here.
  EXPECT_FALSE(tuned.alive);
  EXPECT_EQ(tuned.count, 7);
  EXPECT_FLOAT_EQ(tuned.speed, 4.25f);
  EXPECT_EQ(tuned.mood, Mood::Angry);
  EXPECT_EQ(tuned.tint, (Color{0, 1, 0, 0.5f}));
  EXPECT_EQ(tuned.size.y, 4);
  EXPECT_EQ(tuned.offset.z, 3);
  EXPECT_EQ(tuned.mask.bits, 5u);
  EXPECT_EQ(tuned.stats.health, 80);
  EXPECT_FLOAT_EQ(tuned.steps[1], 0.75f);
}

TEST_F(FieldFixture, AValueTheFieldCannotHoldIsRefusedAndChangesNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const float nanf = std::numeric_limits<float>::quiet_NaN();
  const float inff = std::numeric_limits<float>::infinity();
  struct Case {
    const char* field;
    FieldEdit edit;
  };
  // The C++ type of each value picks the kind of edit, so 1.0 is a number even when aimed at a
  // bool. 1e300 is finite but beyond the largest float, about 3.4e38, and 3e9 is whole but above
  // the int32 limit of 2147483647.
  const Case cases[] = {
      {"speed", nan}, {"speed", inf}, {"speed", 1e300},      // not a float
      {"count", 2.5}, {"count", 3e9}, {"count", nan},         // not an int32
      {"mask", -1.0}, {"mask", 0.5},                          // not a bit set
      {"mood", std::string("Sleepy")},                        // no such enum value
      {"alive", 1.0}, {"speed", true}, {"offset", Vec2{1, 1}},  // another kind
      {"offset", Vec3{0, nanf, 0}}, {"tint", Color{inff, 0, 0, 1}},
      {"label", std::string("barrel")}, {"target", 1.0}, {"stats", 1.0}, {"steps", 1.0},  // not editable
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const FieldRow row = Row(c.field);
    const std::string before = row.text;
    EXPECT_FALSE(EditField(row, c.edit));
    // The row is looked up again because the text in the first one was taken before the edit.
    EXPECT_EQ(Row(c.field).text, before);
  }
}

TEST_F(FieldFixture, ReferenceRowsLinkToTheObjectTheyNameAndFollowingOneSelectsIt) {
  DevOverlay overlay(scene);
  overlay.Select(&holder);
  EXPECT_TRUE(overlay.FollowLink(Row("buddy")));  // a component reference selects its object
  EXPECT_EQ(overlay.selected(), &friendObject);
  EXPECT_TRUE(overlay.FollowLink(Row("target")));
  EXPECT_EQ(overlay.selected(), &goal);

  scene.Destroy(&friendObject);
  // Fetched after the destroy, since a row holds what the reference said when it was listed.
  const FieldRow dead = Row("buddy");
  EXPECT_FALSE(dead.link);
  EXPECT_EQ(dead.text, "none");
  EXPECT_FALSE(overlay.FollowLink(dead));  // nothing to go to: the selection stays
  EXPECT_EQ(overlay.selected(), &goal);
  scene.Destroy(&goal);
  EXPECT_EQ(overlay.selected(), nullptr);  // a destroyed selection is no selection
}

// Returns the whole file as one string, or an empty string if it cannot be opened.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The same first-match lookup as the fixture's Row, for a component that comes from a loaded
// scene.
FieldRow RowOf(Tuned& tuned, const std::string& label) {
  for (FieldRow& r : ReflectFields(tuned))
    if (r.label == label) return r;
  ADD_FAILURE() << "no row " << label;
  return {};
}

// What the overlay changed goes back into the scene file as an override; what the game
// changed by itself does not, and a write that fails leaves the file and the edits as they were.
TEST(DevOverlaySave, TheFieldsEditedInTheOverlayGoIntoTheSceneFileAndNothingElse) {
  testing::TempFolder temp;
  const std::filesystem::path file = temp.path() / "level.json";
  // Only count is given, so the other fields start from their defaults. The // line is there to
  // show that saving keeps comments.
  const std::string text = R"({
  // a crate to tune
  "objects": [{"name": "Crate", "components": [{"type": "Tuned", "fields": {"count": 4}}]}]
}
)";
  // The unnamed stream closes at the end of this statement, so the file is complete before it is
  // loaded.
  std::ofstream(file) << text;
  TypeRegistry registry;
  registry.Add<Tuned>();
  Scene scene;
  LoadSceneFile(scene, registry, file.string());
  SceneObject* crate = scene.Find("Crate");
  Tuned& tuned = *crate->GetComponent<Tuned>();
  DevOverlay overlay(scene);
  overlay.Select(crate);
  EXPECT_EQ(overlay.SaveSelectedAsOverride(), "no field of Crate was changed here since the last save");

  ASSERT_TRUE(overlay.Edit(tuned, RowOf(tuned, "count"), 9.0));
  ASSERT_TRUE(overlay.Edit(tuned, RowOf(tuned, "count"), 10.0));
  ASSERT_TRUE(overlay.Edit(tuned, RowOf(tuned, "armour"), 0.75));  // the whole record is written
  EXPECT_FALSE(overlay.Edit(tuned, RowOf(tuned, "count"), 2.5));
  tuned.speed = 8;  // the game's own doing
  // Two, not three: both edits of count are one field and armour counts as its record, stats. The
  // refused 2.5 and the direct change to speed add nothing.
  EXPECT_EQ(overlay.unsavedEdits(), 2u);
  EXPECT_EQ(overlay.SaveSelectedAsOverride(), "this run has no scene file to save into");

  // This writer throws before touching the file. The save must return the exception's message as
  // its result and keep the edits for another try.
  overlay.SetSceneFile(file, [](const std::filesystem::path&, std::string_view) {
    throw std::runtime_error("cannot write the scene file level.json: no space left on device");
  });
  EXPECT_EQ(overlay.SaveSelectedAsOverride(), "cannot write the scene file level.json: no space left on device");
  EXPECT_EQ(ReadText(file), text);
  EXPECT_EQ(overlay.unsavedEdits(), 2u);

  overlay.SetSceneFile(file, [](const std::filesystem::path& f, std::string_view bytes) {
    WriteOutputFile(f, "scene file", bytes);
  });
  EXPECT_EQ(overlay.SaveSelectedAsOverride(), "saved 2 fields of Crate into " + file.string());
  EXPECT_EQ(overlay.unsavedEdits(), 0u);
  const std::string saved = ReadText(file);
  EXPECT_NE(saved.find("// a crate to tune"), std::string::npos) << saved;
  // Loading into a second scene proves that the values come from the file and not from the
  // component still in memory.
  Scene again;
  LoadSceneFile(again, registry, file.string());
  const Tuned& back = *again.Find("Crate")->GetComponent<Tuned>();
  EXPECT_EQ(back.count, 10);
  EXPECT_EQ(back.stats.armour, 0.75f);
  EXPECT_EQ(back.stats.health, 100);
  // The live component holds 8, but that was never an overlay edit, so the file leaves speed at
  // its default.
  EXPECT_EQ(back.speed, 1.5f);
}

}  // namespace
}  // namespace cb::test
