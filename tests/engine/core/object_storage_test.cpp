/*
 * Tests the slot pools directly, then through a scene. The first test takes and frees raw slots
 * from two pools of different size and alignment, and checks addresses, live counts and reserved
 * bytes. The other two make components and objects in a scene, destroy them, run a frame so that
 * their slots are given back, and check that what is made next starts with fresh values.
 * AddressSanitizer builds also check that freed slots are poisoned.
 */
#include "engine/core/object_storage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/scene.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature. The test is nested because a compiler without that macro
// could not parse the call in a single condition.
#define CB_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(CB_TEST_ASAN)
// GCC defines this macro instead; the guard avoids defining the flag twice.
#define CB_TEST_ASAN 1
#endif
#if defined(CB_TEST_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace cb::test {
namespace {

bool Aligned(const void* p, size_t alignment) { return reinterpret_cast<uintptr_t>(p) % alignment == 0; }

TEST(ObjectStorage, SlotsAreDistinctAlignedAndFreedOnesAreReusedBeforeMoreMemoryIsTaken) {
  ObjectStorage storage;
  // Only the addresses of these two serve as pool keys.
  int keyA = 0, keyB = 0;
  const ObjectStorage::PoolId a = storage.PoolFor(&keyA, 96, 64);
  const ObjectStorage::PoolId b = storage.PoolFor(&keyB, 200, 128);
  EXPECT_NE(a, b);
  EXPECT_EQ(storage.PoolFor(&keyA, 96, 64), a) << "one pool per key";

  std::set<const void*> seen;
  std::vector<void*> slots;
  for (int i = 0; i < 3000; ++i) {
    // Every third slot comes from b, so 1000 are b's and 2000 are a's. Later loops repeat this
    // rule on the index to free each slot into the pool it came from.
    const bool inA = i % 3 != 0;
    void* s = storage.Allocate(inA ? a : b);
    ASSERT_TRUE(Aligned(s, inA ? 64 : 128));
    ASSERT_TRUE(seen.insert(s).second) << "slot " << i << " handed out twice";
    slots.push_back(s);
  }
  EXPECT_EQ(storage.liveSlots(), 3000u);

  // Rounds of making and freeing as many: after the first (and, under AddressSanitizer, the
  // slots that wait behind the freed ones), no round takes memory of its own.
  auto round = [&] {
    // All slots go back before any is taken again, so a round never needs more than 3000 at once.
    for (size_t i = 0; i < slots.size(); ++i) storage.Free(i % 3 != 0 ? a : b, slots[i]);
    for (size_t i = 0; i < slots.size(); ++i) slots[i] = storage.Allocate(i % 3 != 0 ? a : b);
  };
  round();
  round();
  const size_t steady = storage.reservedBytes();
  for (int r = 0; r < 8; ++r) round();
  EXPECT_EQ(storage.reservedBytes(), steady);
  EXPECT_EQ(storage.liveSlots(), 3000u);
  for (size_t i = 0; i < slots.size(); ++i) storage.Free(i % 3 != 0 ? a : b, slots[i]);
  EXPECT_EQ(storage.liveSlots(), 0u);
}

// Members without an initialiser, a size and alignment of its own, and a first base that is
// not Component, so the component's slot does not start at its Component part.
struct Interface {
  virtual ~Interface() = default;
  virtual int Answer() const = 0;
};
class alignas(128) Oddball : public Interface, public Component {
  CB_COMPONENT(Oddball, Component)
 public:
  int counter;
  float weights[40];
  int Answer() const override { return counter; }
};
void Oddball::Describe(TypeBuilder<Oddball>&) {}

class Plain : public Component {
  CB_COMPONENT(Plain, Component)
 public:
  int value;
};
void Plain::Describe(TypeBuilder<Plain>&) {}

TEST(ObjectStorage, ComponentsLiveInTheirScenesSlotsStartValueInitialisedAndGiveTheSlotBack) {
  Scene scene;
  SceneObject& holder = scene.CreateObject("holder");
  std::vector<Oddball*> made;
  for (int i = 0; i < 50; ++i) {
    Oddball& o = holder.AddComponent<Oddball>();
    EXPECT_TRUE(Aligned(&o, 128));
    EXPECT_EQ(o.counter, 0) << "a component's members without an initialiser start at zero";
    // Leaves non-zero data behind, so a reused slot that was not reset would show up in the last
    // loop. The last array element also touches the far end of the object.
    o.counter = 7;
    o.weights[39] = 1.5f;
    made.push_back(&o);
    Plain& p = holder.AddComponent<Plain>();
    EXPECT_EQ(p.value, 0);
    p.value = 9;
  }
  EXPECT_EQ(holder.GetComponent<Oddball>()->Answer(), 7);
  // Taken while the component is alive; only the AddressSanitizer build uses it.
  [[maybe_unused]] const void* firstCounter = &made.front()->counter;
  for (Oddball* o : made) scene.Destroy(o);
  scene.RunFrame(0.016f);
  EXPECT_EQ(holder.GetComponents<Oddball>().size(), 0u);
  // The two types were added in turn, so this shows that destroying one leaves its neighbours
  // alone.
  EXPECT_EQ(holder.GetComponents<Plain>().size(), 50u);
#if defined(CB_TEST_ASAN)
  EXPECT_TRUE(__asan_address_is_poisoned(firstCounter)) << "a freed slot stays poisoned";
#endif
  // Whatever slot the next ones reuse, they start as new.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(holder.AddComponent<Oddball>().counter, 0);
}

TEST(ObjectStorage, DestroyedObjectsGiveTheirSlotsBackAtTheEndOfTheFrame) {
  Scene scene;
  SceneObject& root = scene.CreateObject("root");
  std::vector<SceneObject*> children;
  for (int i = 0; i < 20; ++i) {
    children.push_back(&scene.CreateObject("child", &root));
    children.back()->AddComponent<Plain>();
  }
  // Destroying the root takes its 20 children along: the count falls from 21 to 0 after the frame.
  scene.Destroy(&root);
  // Still readable within the frame.
  EXPECT_EQ(children.back()->name(), "child");
  scene.RunFrame(0.016f);
  EXPECT_EQ(scene.objectCount(), 0u);
#if defined(CB_TEST_ASAN)
  EXPECT_TRUE(__asan_address_is_poisoned(children.back()));
#endif
  SceneObject& again = scene.CreateObject("again");
  EXPECT_EQ(again.transform().localScale(), Vec3::One());
  EXPECT_EQ(again.childCount(), 0);
}

}  // namespace
}  // namespace cb::test
