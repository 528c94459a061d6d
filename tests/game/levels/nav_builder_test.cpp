// The runtime navigation mesh: one instance of the current data in use, built from the
// rendered meshes on the build layers inside the box.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/mesh/renderer.h"
#include "engine/physics/primitive_colliders.h"
#include "level_fixture.h"

namespace cagebreak {
namespace {

// The layer decides whether a build sees the floor, since the fixture's BuildMask holds layer 0
// only.
cb::SceneObject& Floor(cb::Scene& scene, cb::AssetLibrary& assets, cb::Vec3 at, int layer) {
  cb::SceneObject& o = scene.CreateObject("Floor");
  o.transform().SetPosition(at);
  o.transform().SetLocalScale({10, 1, 10});
  o.SetLayer(layer);
  o.AddComponent<cb::MeshRenderer>().mesh = assets.Load<cb::Mesh>("builtin:plane");
  return o;
}

TEST(NavBuilder, StartsWithNothingInUseAndKeepsOneInstanceOverRebuilds) {
  testing::LevelScene s({{"section"}});
  cb::NavigationSystem& nav = s.scene->Service<cb::NavigationSystem>();
  EXPECT_FALSE(s.nav->MeshDataInstance.valid()) << "no data in the scene: nothing at start";
  EXPECT_EQ(nav.instanceCount(), 0u);

  Floor(*s.scene, *s.library, {0, 0, 0}, 0);
  s.nav->Build();
  // Kept by value, so the first instance can still be asked about after the second build has
  // replaced the builder's own.
  const cb::NavMeshInstance first = s.nav->MeshDataInstance;
  EXPECT_TRUE(first.valid());
  // A rebuild has to take the old instance out as well as add the new one; otherwise the count
  // would be 2 and samples could hit outdated ground.
  s.nav->Build();
  EXPECT_EQ(nav.instanceCount(), 1u);
  EXPECT_FALSE(nav.IsInUse(first));
  EXPECT_TRUE(nav.IsInUse(s.nav->MeshDataInstance));
  EXPECT_TRUE(nav.SamplePosition({0, 0, 0}, 0.5f, cb::kNavAllAreas));
}

TEST(NavBuilder, OnlyRenderedMeshesOnBuildLayersInsideTheBoxCount) {
  testing::LevelScene s({{"section"}});
  Floor(*s.scene, *s.library, {0, 0, 0}, 0);
  Floor(*s.scene, *s.library, {40, 0, 0}, 5);    // outside BuildMask
  Floor(*s.scene, *s.library, {600, 0, 0}, 0);   // outside the 900-unit cube
  // Has a collider but no renderer, so it adds nothing to the mesh although it lies on the ground
  // inside the box.
  cb::SceneObject& colliderOnly = s.scene->CreateObject("ColliderOnly");
  colliderOnly.transform().SetPosition({-40, 0, 0});
  colliderOnly.AddComponent<cb::BoxCollider>().size = {10, 0.1f, 10};

  // Of the four objects one is left: the floor at 40 fails on its layer, the one at 600 lies past
  // the box's edge at 450, and the last has no rendered mesh.
  EXPECT_EQ(s.nav->GetBuildSources().size(), 1u);
  s.nav->Build();
  cb::NavigationSystem& nav = s.scene->Service<cb::NavigationSystem>();
  EXPECT_TRUE(nav.SamplePosition({0, 0, 0}, 0.5f, cb::kNavAllAreas));
  EXPECT_FALSE(nav.SamplePosition({40, 0, 0}, 0.5f, cb::kNavAllAreas));
  EXPECT_FALSE(nav.SamplePosition({600, 0, 0}, 0.5f, cb::kNavAllAreas));
  EXPECT_FALSE(nav.SamplePosition({-40, 0, 0}, 0.5f, cb::kNavAllAreas));

  // The 900-unit cube is centred on the origin, so it reaches 450 each way.
  const cb::Bounds box = s.nav->GetBounds();
  EXPECT_EQ(box.min, cb::Vec3(-450, -450, -450));
  EXPECT_EQ(box.max, cb::Vec3(450, 450, 450));
}

TEST(NavBuilder, TheAsynchronousUpdateSkipsWithoutDataAndReaddsWhenDone) {
  testing::LevelScene s({{"section"}});
  // Asked for before any build; the two frames give a wrongly started update the chance to show
  // itself.
  s.nav->UpdateMeshData();
  s.Frames(2);
  EXPECT_FALSE(s.nav->MeshDataInstance.valid()) << "no data: nothing to update";

  Floor(*s.scene, *s.library, {0, 0, 0}, 0);
  s.nav->Build();
  // Added after the build, so only the update can bring this floor into the mesh.
  Floor(*s.scene, *s.library, {10, 0, 0}, 0);
  // The pointer and version are noted before the update: the same pointer with a higher version
  // afterwards means the data was changed in place, not replaced.
  const cb::NavMeshData* data = s.nav->MeshData.get();
  const uint32_t version = data->version;
  s.nav->UpdateMeshData();
  cb::NavigationSystem& nav = s.scene->Service<cb::NavigationSystem>();
  EXPECT_FALSE(nav.SamplePosition({10, 0, 0}, 0.5f, cb::kNavAllAreas)) << "not before the update lands";
  // The tiles are built on a worker thread; frames go on until they land (a few seconds at most).
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Ends as soon as the new floor can be sampled. After 20 seconds it gives up, and the check
  // below then fails instead of the test hanging.
  while (!nav.SamplePosition({10, 0, 0}, 0.5f, cb::kNavAllAreas) && std::chrono::steady_clock::now() < giveUp) {
    s.Frames(1);
    // Simulated frames take almost no real time, so the pause leaves the worker thread some to
    // finish.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(nav.SamplePosition({10, 0, 0}, 0.5f, cb::kNavAllAreas)) << "re-added once updated";
  EXPECT_EQ(s.nav->MeshData.get(), data) << "updated in place";
  EXPECT_GT(data->version, version);
  EXPECT_EQ(nav.instanceCount(), 1u);
}

TEST(NavBuilder, ALoadingSectionBuildsBeforeItsFightersExist) {
  testing::LevelScene s({{"section"}});
  // The test never calls Build itself; the mesh has to come from the section loading during the
  // next frame.
  s.levels->SpawnLevelByOrder(false);
  s.Frames(1);
  EXPECT_TRUE(s.nav->MeshDataInstance.valid());
  cb::NavigationSystem& nav = s.scene->Service<cb::NavigationSystem>();
  EXPECT_TRUE(nav.SamplePosition({0, 0, 10}, 0.5f, cb::kNavAllAreas)) << "the section's ground";
}

}  // namespace
}  // namespace cagebreak
