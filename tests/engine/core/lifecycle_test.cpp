#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/scene.h"
#include "recorder.h"

namespace cb::test {
namespace {

using Lines = std::vector<std::string>;

// Writes its object's name and whether it still has a parent when it is destroyed.
class DestructionProbe : public Component {
  CB_COMPONENT(DestructionProbe, Component)
 public:
  Log* log = nullptr;
  ~DestructionProbe() override {
    if (log) log->Add(sceneObject().name() + (sceneObject().parent() ? " under " + sceneObject().parent()->name() : ""));
  }
};
inline void DestructionProbe::Describe(TypeBuilder<DestructionProbe>&) {}

// A child made before its parent and parented later still goes first at scene teardown, so
// its components can read the parent chain (world pose) from their destructors.
TEST(Lifecycle, SceneTeardownDestroysChildrenBeforeParentsWhateverTheCreationOrder) {
  Log log;
  {
    Scene scene;
    SceneObject& child = scene.CreateObject("child");
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& grandchild = scene.CreateObject("grandchild");
    child.SetParent(&parent);
    grandchild.SetParent(&child);
    for (SceneObject* o : {&child, &parent, &grandchild}) o->AddComponent<DestructionProbe>().log = &log;
  }
  EXPECT_EQ(log.lines, (Lines{"grandchild under child", "child under parent", "parent"}));
}

TEST(Lifecycle, FirstFrameOrderIsCreationOrderWithinEachPass) {
  Scene scene;
  Log log;
  SceneObject& a = scene.CreateObject("a");
  SceneObject& b = scene.CreateObject("b");
  a.SetActive(false);
  b.SetActive(false);
  auto& ra = a.AddComponent<Recorder>();
  ra.log = &log;
  ra.label = "a";
  auto& rb = b.AddComponent<Recorder>();
  rb.log = &log;
  rb.label = "b";
  // Activating b first: Created follows activation, not creation.
  b.SetActive(true);
  a.SetActive(true);
  scene.time().SetFixedDeltaTime(0.02f);
  scene.RunFrame(0.02f);
  EXPECT_EQ(log.lines, (Lines{"b:created", "b:enable", "a:created", "a:enable", "a:start", "b:start",
                              "a:fixed", "b:fixed", "a:update", "b:update", "a:late", "b:late"}));
}

TEST(Lifecycle, PhysicsStepsFollowScaledTime) {
  Scene scene;
  Log log;
  AddRecorder(scene.CreateObject("o"), log, "o");
  scene.time().SetFixedDeltaTime(0.02f);
  auto fixedCount = [&] { return std::count(log.lines.begin(), log.lines.end(), "o:fixed"); };
  for (int i = 0; i < 10; ++i) scene.RunFrame(0.01f);  // 0.1 s: five steps
  EXPECT_EQ(fixedCount(), 5);
  log.Clear();
  scene.time().SetTimeScale(0.1f);
  for (int i = 0; i < 100; ++i) scene.RunFrame(0.02f);  // 0.2 s of game time: ten steps
  EXPECT_EQ(fixedCount(), 10);
  log.Clear();
  scene.time().SetTimeScale(1.0f);
  scene.time().SetMaxFixedStepsPerFrame(4);
  scene.RunFrame(1.0f);  // a one-second hitch runs at most four steps
  EXPECT_EQ(fixedCount(), 4);
  EXPECT_FLOAT_EQ(scene.time().deltaTime(), 1.0f);
}

// Shared stepping code without a CB_COMPONENT of its own: the classes below it still step.
class Stepping : public Component {
 public:
  Log* log = nullptr;
  std::string label;
  void Update() override { log->Add(label + ":update"); }
};
class Walking : public Stepping {
  CB_COMPONENT(Walking, Component)
};
void Walking::Describe(TypeBuilder<Walking>&) {}

class LateOnly : public Component {
  CB_COMPONENT(LateOnly, Component)
 public:
  Log* log = nullptr;
  void LateUpdate() override { log->Add("late-only:late"); }
};
void LateOnly::Describe(TypeBuilder<LateOnly>&) {}

// The passes visit only the components whose class has the callback, keeping creation order
// among them, and keep up with enabling, deactivation and destruction.
TEST(Lifecycle, EachPassReachesItsCallbacksInCreationOrderThroughHelperBases) {
  Scene scene;
  Log log;
  SceneObject& o = scene.CreateObject("o");
  Walking& walker = o.AddComponent<Walking>();
  walker.log = &log;
  walker.label = "walker";
  o.AddComponent<LateOnly>().log = &log;
  Recorder& r = AddRecorder(scene.CreateObject("r"), log, "r");
  Walking& second = scene.CreateObject("second").AddComponent<Walking>();
  second.log = &log;
  second.label = "second";
  scene.time().SetFixedDeltaTime(0.02f);
  scene.RunFrame(0.02f);
  log.Clear();
  scene.RunFrame(0.02f);
  EXPECT_EQ(log.lines, (Lines{"r:fixed", "walker:update", "r:update", "second:update", "late-only:late", "r:late"}));

  log.Clear();
  walker.SetEnabled(false);
  r.sceneObject().SetActive(false);
  scene.Destroy(&second);
  scene.RunFrame(0.02f);
  EXPECT_EQ(log.lines, (Lines{"r:disable", "late-only:late"}));
  log.Clear();
  walker.SetEnabled(true);
  r.sceneObject().SetActive(true);
  scene.RunFrame(0.02f);
  EXPECT_EQ(log.lines, (Lines{"r:enable", "r:fixed", "walker:update", "r:update", "late-only:late", "r:late"}));
}

// A component that adds another during its Update.
class Spawner : public Component {
  CB_COMPONENT(Spawner, Component)
 public:
  Log* log = nullptr;
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    auto& r = sceneObject().AddComponent<Recorder>();
    r.log = log;
    r.label = "new";
    log->Add("spawner:added");
  }
};
void Spawner::Describe(TypeBuilder<Spawner>&) {}

TEST(Lifecycle, ComponentMadeDuringUpdateStartsAfterItAndUpdatesNextFrame) {
  Scene scene;
  Log log;
  SceneObject& o = scene.CreateObject("o");
  o.AddComponent<Spawner>().log = &log;
  scene.RunFrame(0.02f);
  // Created/OnEnable run at once (log set after AddComponent, so only later calls show).
  EXPECT_EQ(log.lines, (Lines{"spawner:added"}));
  log.Clear();
  scene.RunFrame(0.02f);
  EXPECT_EQ(log.lines, (Lines{"new:start", "new:fixed", "new:update", "new:late"}));
}

TEST(Lifecycle, DeactivationAndDisableCallbacks) {
  Scene scene;
  Log log;
  SceneObject& parent = scene.CreateObject("p");
  SceneObject& child = scene.CreateObject("c", &parent);
  AddRecorder(parent, log, "p");
  Recorder& rc = AddRecorder(child, log, "c");
  scene.RunFrame(0.016f);
  log.Clear();

  parent.SetActive(false);
  EXPECT_EQ(log.lines, (Lines{"p:disable", "c:disable"}));
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  scene.RunFrame(0.016f);
  log.Clear();
  scene.RunFrame(0.016f);
  EXPECT_TRUE(log.lines.empty());

  // A disabled component stays disabled when its object comes back.
  rc.SetEnabled(false);
  parent.SetActive(true);
  EXPECT_EQ(log.lines, (Lines{"p:enable"}));
  log.Clear();
  rc.SetEnabled(true);
  EXPECT_EQ(log.lines, (Lines{"c:enable"}));
}

// isActiveAndEnabled answers from the component alone, so every way an object's place in an
// active hierarchy changes must reach the components on it and below it.
TEST(Lifecycle, ActiveAndEnabledFollowsEveryChangeOfTheHierarchy) {
  Scene scene;
  SceneObject& top = scene.CreateObject("top");
  SceneObject& middle = scene.CreateObject("middle", &top);
  SceneObject& leaf = scene.CreateObject("leaf", &middle);
  SceneObject& shelf = scene.CreateObject("shelf");
  shelf.SetActive(false);
  Component& onLeaf = leaf.AddComponent<Recorder>();
  Component& onShelf = shelf.AddComponent<Recorder>();  // added while inactive
  struct Case {
    const char* what;
    std::function<void()> change;
    bool leafRuns, shelfRuns;
  };
  const Case cases[] = {
      {"at first", [] {}, true, false},
      {"top off", [&] { top.SetActive(false); }, false, false},
      {"top on", [&] { top.SetActive(true); }, true, false},
      {"leaf under the inactive shelf", [&] { leaf.SetParent(&shelf); }, false, false},
      {"shelf on", [&] { shelf.SetActive(true); }, true, true},
      {"shelf under a hidden middle", [&] { middle.SetActive(false), shelf.SetParent(&middle); }, false, false},
      {"leaf back to the top", [&] { leaf.SetParent(&top); }, true, false},
      {"leaf's component disabled", [&] { onLeaf.SetEnabled(false); }, false, false},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(onLeaf.isActiveAndEnabled(), c.leafRuns) << c.what;
    EXPECT_EQ(onShelf.isActiveAndEnabled(), c.shelfRuns) << c.what;
  }
  SceneObject& copy = scene.Clone(shelf);  // a copy of an object whose parent is hidden, at the root
  EXPECT_TRUE(copy.GetComponent<Recorder>()->isActiveAndEnabled());
}

TEST(Lifecycle, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
  Scene scene;
  Log log;
  SceneObject& o = scene.CreateObject("o");
  o.SetActive(false);
  auto& r = o.AddComponent<Recorder>();
  r.log = &log;
  scene.RunFrame(0.016f);
  EXPECT_TRUE(log.lines.empty());
  o.SetActive(true);
  scene.RunFrame(0.016f);
  EXPECT_EQ(log.lines, (Lines{"r:created", "r:enable", "r:start", "r:fixed", "r:update", "r:late"}));
}

TEST(Lifecycle, QuitReachesCreatedComponentsOfActiveObjects) {
  Scene scene;
  Log log;
  AddRecorder(scene.CreateObject("a"), log, "a");
  SceneObject& b = scene.CreateObject("b");
  AddRecorder(b, log, "b");
  b.SetActive(false);
  log.Clear();
  scene.Quit();
  EXPECT_EQ(log.lines, (Lines{"a:quit"}));
}

TEST(Lifecycle, ConstructionBatchWakesTheWholeTreeAtTheEnd) {
  Scene scene;
  Log log;
  scene.BeginConstruction();
  SceneObject& a = scene.CreateObject("a");
  SceneObject& b = scene.CreateObject("b", &a);
  auto& ra = a.AddComponent<Recorder>();
  ra.log = &log;
  ra.label = "a";
  auto& rb = b.AddComponent<Recorder>();
  rb.log = &log;
  rb.label = "b";
  EXPECT_TRUE(log.lines.empty());
  scene.EndConstruction();
  EXPECT_EQ(log.lines, (Lines{"a:created", "b:created", "a:enable", "b:enable"}));

  log.Clear();
  scene.BeginConstruction();
  SceneObject& c = scene.CreateObject("c");
  c.AddComponent<Recorder>().log = &log;
  scene.AbortConstruction();
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(scene.Find("c"), nullptr);
  scene.RunFrame(0.016f);
  EXPECT_EQ(scene.objectCount(), 2u);
}

}  // namespace
}  // namespace cb::test
