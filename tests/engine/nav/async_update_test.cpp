// The asynchronous update: built off the main thread, awaited by a routine, then put in use.
#include <gtest/gtest.h>

#include <thread>

#include "engine/nav/nav_agent.h"
#include "nav_fixture.h"

namespace cb::test {
namespace {

const Bounds kBox = BoxAround({0, 0, 0}, {60, 20, 60});

// What the game's navigation builder does with the asynchronous update.
class Refresher : public Component {
  CB_COMPONENT(Refresher, Component)
 public:
  std::shared_ptr<NavMeshData> data;
  NavMeshInstance instance;
  int framesWaited = 0;
  bool finished = false;
  bool succeeded = false;

  Routine Refresh() {
    NavigationSystem& nav = scene().Service<NavigationSystem>();
    std::shared_ptr<NavAsyncOperation> op =
        nav.UpdateNavMeshDataAsync(data, nav.GetSettingsByID(0), Sources(scene(), kBox), kBox);
    // The wait is a named value: GCC 12 destroys a lambda's captures twice when the lambda is
    // written inside the co_await expression, which would release `op` early.
    WaitUntil done([this, op] {
      ++framesWaited;
      return op->isDone();
    });
    co_await std::move(done);
    succeeded = op->succeeded();
    nav.RemoveNavMeshData(instance);
    instance = nav.AddNavMeshData(data);
    finished = true;
  }
};
void Refresher::Describe(TypeBuilder<Refresher>&) {}

TEST(NavAsyncUpdate, RefreshesTheDataInPlaceOffTheMainThread) {
  Scene scene;
  AddGround(scene, {0, 0, 0}, 40, 40);
  NavigationSystem& nav = scene.Service<NavigationSystem>();
  Refresher& r = scene.CreateObject("NavBuilder").AddComponent<Refresher>();
  r.data = Build(scene, kBox);
  r.instance = nav.AddNavMeshData(r.data);
  const NavMeshData before = *r.data;
  EXPECT_TRUE(nav.SamplePosition({0, 0, 0}, 0.3f, kNavAllAreas));

  AddBlock(scene, {0, 1, 0}, {8, 2, 8}, "NewObstacle");
  r.StartRoutine(r.Refresh());
  EXPECT_FALSE(r.finished);
  EXPECT_TRUE(SameTiles(*r.data, before)) << "the data changes only when the work is done";
  for (int i = 0; i < 2000 && !r.finished; ++i) {
    scene.RunFrame(kFrame);
    if (!r.finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(r.finished);
  EXPECT_TRUE(r.succeeded);
  EXPECT_GE(r.framesWaited, 1);
  EXPECT_GT(r.data->version, before.version);
  EXPECT_EQ(nav.instanceCount(), 1u);
  EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 0.3f, kNavAllAreas)) << "the new obstacle is in the mesh";

  // Same tiles as a synchronous build of the same scene.
  Scene fresh;
  AddGround(fresh, {0, 0, 0}, 40, 40);
  AddBlock(fresh, {0, 1, 0}, {8, 2, 8}, "NewObstacle");
  EXPECT_TRUE(SameTiles(*r.data, *Build(fresh, kBox)));
}

TEST(NavAsyncUpdate, NothingToUpdateIsDoneAtOnce) {
  Scene scene;
  auto op = scene.Service<NavigationSystem>().UpdateNavMeshDataAsync(nullptr, NavBuildSettings{}, {}, kBox);
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->succeeded());
}

}  // namespace
}  // namespace cb::test
