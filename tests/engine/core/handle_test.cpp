/*
 * Checks how long objects and components live, and how the hierarchy is searched. Destroy works in
 * two steps: references test absent and the disable and destroy callbacks run at once, while the
 * memory and the slot are released by a later RunFrame. Recorder components write their callbacks
 * to a shared Log, so the tests can compare the exact order of events. The Hierarchy tests cover
 * child order, inactive objects, reparenting and paths.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "recorder.h"

namespace cb::test {
namespace {

using Lines = std::vector<std::string>;

TEST(Handles, DestroyedObjectTestsAbsentAtOnceAndItsSlotIsReusedSafely) {
  Scene scene;
  SceneObject& parent = scene.CreateObject("parent");
  SceneObject& child = scene.CreateObject("child", &parent);
  Log log;
  Recorder& rec = AddRecorder(child, log, "c");
  Ref<SceneObject> parentRef = &parent;
  Ref<SceneObject> childRef = &child;
  Ref<Recorder> recRef = &rec;
  ASSERT_TRUE(childRef && recRef);

  scene.Destroy(&parent);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);  // children go with their parent
  EXPECT_FALSE(recRef);
  // No frame has run yet, so both closing callbacks came from within Destroy itself. There is no
  // start line because starting waits for a frame.
  EXPECT_EQ(log.lines, (Lines{"c:created", "c:enable", "c:disable", "c:destroy"}));
  EXPECT_EQ(scene.Find("child"), nullptr);
  EXPECT_TRUE(scene.roots().empty());
  // The memory is still there within the frame: the raw pointer can still be read.
  EXPECT_EQ(child.name(), "child");

  scene.RunFrame(0.016f);
  EXPECT_EQ(scene.objectCount(), 0u);
  // New objects reuse the slots under a new generation: old handles stay absent.
  SceneObject& again = scene.CreateObject("again");
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(Ref<SceneObject>(&again).get(), &again);
}

// Destroys the named object from inside a callback.
class Destroyer : public Component {
  CB_COMPONENT(Destroyer, Component)
 public:
  Ref<SceneObject> victim;
  bool self = false;
  int updates = 0;
  void Update() override {
    ++updates;
    // The victim reference is left as it is after the kill, so from the second frame on this
    // passes an absent reference to Destroy, which has to accept it.
    scene().Destroy(self ? Ref<SceneObject>(&sceneObject()) : victim);
  }
};
void Destroyer::Describe(TypeBuilder<Destroyer>& t) { t.Field("victim", &Destroyer::victim); }

TEST(Handles, DestroyingDuringUpdateIsSafeAndSkipsTheVictimsPass) {
  Scene scene;
  Log log;
  SceneObject& killer = scene.CreateObject("killer");
  SceneObject& victim = scene.CreateObject("victim");
  Destroyer& d = killer.AddComponent<Destroyer>();
  d.victim = &victim;
  AddRecorder(victim, log, "v");
  SceneObject& suicidal = scene.CreateObject("suicidal");
  suicidal.AddComponent<Destroyer>().self = true;
  // Components start before the first Update runs. That is why the log below holds v:start
  // although killer, created earlier, destroys the victim in the same frame.
  scene.RunFrame(0.016f);
  // The victim was started this frame, then destroyed before its Update.
  EXPECT_EQ(log.lines, (Lines{"v:created", "v:enable", "v:start", "v:disable", "v:destroy"}));
  EXPECT_EQ(scene.Find("suicidal"), nullptr);
  scene.RunFrame(0.016f);
  EXPECT_EQ(d.updates, 2);
  // Only killer is left: victim and suicidal both went in the first frame.
  EXPECT_EQ(scene.objectCount(), 1u);
}

TEST(Handles, DestroyingOneComponentLeavesTheObject) {
  Scene scene;
  SceneObject& o = scene.CreateObject("o");
  Log log;
  Recorder& r = AddRecorder(o, log, "r");
  Ref<Recorder> ref = &r;
  scene.Destroy(&r);
  EXPECT_FALSE(ref);
  // The lookup misses the component at once, but the object's own list is checked only after a
  // frame has run.
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  scene.RunFrame(0.016f);
  EXPECT_TRUE(o.components().empty());
  EXPECT_EQ(log.lines, (Lines{"r:created", "r:enable", "r:disable", "r:destroy"}));
}

TEST(Hierarchy, QueriesFollowChildOrderAndSkipInactiveUnlessAsked) {
  Scene scene;
  Log log;
  SceneObject& root = scene.CreateObject("root");
  SceneObject& a = scene.CreateObject("a", &root);
  SceneObject& a1 = scene.CreateObject("a1", &a);
  SceneObject& b = scene.CreateObject("b", &root);
  // Recorders are added in the order b, a1, root, so the expected root, a1, b can only come from
  // walking the tree: parent first, then its children in order.
  AddRecorder(b, log, "b");
  AddRecorder(a1, log, "a1");
  AddRecorder(root, log, "root");
  b.SetTag("Enemy");
  a1.SetTag("Enemy");

  auto labels = [](const std::vector<Recorder*>& rs) {
    Lines out;
    for (auto* r : rs) out.push_back(r->label);
    return out;
  };
  EXPECT_EQ(labels(root.GetComponentsInChildren<Recorder>()), (Lines{"root", "a1", "b"}));
  EXPECT_EQ(root.GetComponentInChildren<Recorder>()->label, "root");
  a.SetActive(false);
  EXPECT_EQ(labels(root.GetComponentsInChildren<Recorder>()), (Lines{"root", "b"}));
  EXPECT_EQ(labels(root.GetComponentsInChildren<Recorder>(true)), (Lines{"root", "a1", "b"}));
  // The search starts at a1 itself and finds its Recorder even though the parent a is inactive at
  // this point.
  EXPECT_EQ(a1.GetComponentInParent<Recorder>()->label, "a1");

  // Finding by tag sees active objects only, in creation order.
  EXPECT_EQ(scene.FindAllWithTag("Enemy"), (std::vector<SceneObject*>{&b}));
  a.SetActive(true);
  // b was tagged first, yet a1 comes first because it was created earlier.
  EXPECT_EQ(scene.FindAllWithTag("Enemy"), (std::vector<SceneObject*>{&a1, &b}));
  EXPECT_EQ(scene.Find("a1"), &a1);

  // Reparenting refuses cycles.
  EXPECT_FALSE(a.SetParent(&a1));
  // b had no children, so a1 becomes its child 0, and it leaves a's list in the same call.
  EXPECT_TRUE(a1.SetParent(&b));
  EXPECT_EQ(b.child(0), &a1);
  EXPECT_EQ(a.childCount(), 0);
}

TEST(Hierarchy, PathNamesTheChainFromTheTopAndFollowsReparenting) {
  Scene scene;
  SceneObject& level = scene.CreateObject("Level 2");
  SceneObject& holder = scene.CreateObject("Holder", &level);
  SceneObject& spawn = scene.CreateObject("Spawn", &holder);
  EXPECT_EQ(level.path(), "Level 2");
  EXPECT_EQ(spawn.path(), "Level 2/Holder/Spawn");
  // A null parent makes the object a root. The path is then just its own name, so code must not
  // keep an old path across a reparenting.
  ASSERT_TRUE(spawn.SetParent(nullptr));
  EXPECT_EQ(spawn.path(), "Spawn");
}

}  // namespace
}  // namespace cb::test
