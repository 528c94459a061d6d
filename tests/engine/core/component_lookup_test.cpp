// Component queries answer "is this a T" from the reflected type chain when T declares its own
// CB_COMPONENT, and with dynamic_cast otherwise. Every query must find exactly what a
// dynamic_cast scan finds: derived types, a helper class without CB_COMPONENT in the middle of
// a chain, an interface, const types, destroyed components and inactive objects.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene.h"

namespace cb::test {
namespace {

class Steerable {  // an interface, outside the reflected chain
 public:
  virtual ~Steerable() = default;
};

class Walker : public Component, public Steerable {
  CB_COMPONENT(Walker, Component)
};
void Walker::Describe(TypeBuilder<Walker>&) {}

// Shared code for walkers with legs; never a component of its own.
class Legged : public Walker {
 public:
  int legs = 2;
};

class Runner : public Legged {
  CB_COMPONENT(Runner, Walker)
};
void Runner::Describe(TypeBuilder<Runner>&) {}

class Sprinter : public Runner {
  CB_COMPONENT(Sprinter, Runner)
};
void Sprinter::Describe(TypeBuilder<Sprinter>&) {}

class Crate : public Component {
  CB_COMPONENT(Crate, Component)
};
void Crate::Describe(TypeBuilder<Crate>&) {}

static_assert(OwnCbComponent<Runner> && OwnCbComponent<Component>);
static_assert(!OwnCbComponent<Legged> && !OwnCbComponent<Steerable>, "these must take the dynamic_cast");

template <class T>
std::vector<T*> CastScan(const std::vector<Component*>& all) {
  std::vector<T*> out;
  for (Component* c : all)
    if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
  return out;
}

template <class T>
T* FirstOf(const std::vector<T*>& v) {
  return v.empty() ? nullptr : v.front();
}

struct ComponentLookup : ::testing::Test {
  Scene scene;
  SceneObject& root = scene.CreateObject("Root");
  SceneObject& child = scene.CreateObject("Child", &root);
  SceneObject& hidden = scene.CreateObject("Hidden", &root);
  std::vector<Component*> live;         // on Root and Child, in the order queries see them
  std::vector<Component*> onRoot;       // Root's own, live
  std::vector<Component*> onChild;
  std::vector<Component*> hiddenOnes;   // on the inactive object

  ComponentLookup() {
    hidden.SetActive(false);
    Component& gone = root.AddComponent<Runner>();
    for (Component* c : std::initializer_list<Component*>{&root.AddComponent<Crate>(), &root.AddComponent<Sprinter>(),
                                                          &root.AddComponent<Walker>(), &root.AddComponent<Runner>()})
      onRoot.push_back(c);
    scene.Destroy(&gone);
    onChild = {&child.AddComponent<Walker>(), &child.AddComponent<Sprinter>()};
    live = onRoot;
    live.insert(live.end(), onChild.begin(), onChild.end());
    hiddenOnes.push_back(&hidden.AddComponent<Crate>());
    hiddenOnes.push_back(&hidden.AddComponent<Runner>());
  }

  template <class T>
  void ExpectSameAsDynamicCast(const char* name) {
    SCOPED_TRACE(name);
    std::vector<Component*> withHidden = live;
    withHidden.insert(withHidden.end(), hiddenOnes.begin(), hiddenOnes.end());
    const std::vector<T*> own = CastScan<T>(onRoot), all = CastScan<T>(live), any = CastScan<T>(withHidden);
    EXPECT_EQ(root.GetComponent<T>(), FirstOf(own));
    EXPECT_EQ(root.GetComponents<T>(), own);
    EXPECT_EQ(root.GetComponentsInChildren<T>(), all);
    EXPECT_EQ(root.GetComponentsInChildren<T>(true), any);
    EXPECT_EQ(root.GetComponentInChildren<T>(), FirstOf(all));
    T* childOwn = FirstOf(CastScan<T>(onChild));
    EXPECT_EQ(child.GetComponentInParent<T>(), childOwn ? childOwn : FirstOf(own));
    EXPECT_EQ(scene.FindComponents<T>(), all);
    EXPECT_EQ(scene.FindComponents<T>(true), any);
    EXPECT_EQ(scene.FindComponent<T>(), FirstOf(all));
  }
};

TEST_F(ComponentLookup, EveryQueryFindsWhatADynamicCastFinds) {
  ExpectSameAsDynamicCast<Component>("Component");
  ExpectSameAsDynamicCast<Walker>("Walker: its derived types too");
  ExpectSameAsDynamicCast<Legged>("Legged: no CB_COMPONENT of its own");
  ExpectSameAsDynamicCast<Runner>("Runner: declared past the helper class");
  ExpectSameAsDynamicCast<Sprinter>("Sprinter");
  ExpectSameAsDynamicCast<Crate>("Crate");
  ExpectSameAsDynamicCast<Steerable>("Steerable: an interface");
  ExpectSameAsDynamicCast<const Walker>("const Walker");
}

// Scene lookups keep a list per looked-up type: it must follow components added after the
// first lookup, destroyed ones (at once, and after their memory goes) and activation.
TEST_F(ComponentLookup, SceneLookupsFollowTheSceneAfterTheFirstLookup) {
  ASSERT_EQ(scene.FindComponents<Runner>().size(), 3u);
  SceneObject& late = scene.CreateObject("Late");
  Sprinter& added = late.AddComponent<Sprinter>();
  std::vector<Runner*> expected = CastScan<Runner>(live);
  expected.push_back(&added);
  EXPECT_EQ(scene.FindComponents<Runner>(), expected);

  Runner* first = expected.front();
  scene.Destroy(first);
  expected.erase(expected.begin());
  EXPECT_EQ(scene.FindComponents<Runner>(), expected) << "destroyed: absent at once";
  scene.RunFrame(0.02f);
  EXPECT_EQ(scene.FindComponents<Runner>(), expected) << "and after its memory went";
  EXPECT_EQ(scene.FindComponent<Runner>(), expected.front());

  late.SetActive(false);
  expected.pop_back();
  EXPECT_EQ(scene.FindComponents<Runner>(), expected);
  EXPECT_EQ(scene.FindComponents<Runner>(true).back(), &added);
}

}  // namespace
}  // namespace cb::test
