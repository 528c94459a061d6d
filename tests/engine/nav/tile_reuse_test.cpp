// Rebuilds take unchanged tiles from earlier builds and give exactly what a build from
// scratch gives.
#include <gtest/gtest.h>

#include "chapter_fixture.h"
#include "engine/nav/nav_settings.h"

namespace cb::test {
namespace {

TEST(NavTileReuse, SectionBySectionEqualsAFullBuildAndRebuildsOnlyChangedTiles) {
  constexpr int kSections = 3;
  // The box spans all three sections from the first build on, z from -2 to 362, so the builds
  // differ only in the scene's contents.
  const Bounds box = ChapterBox(kSections);
  Scene incremental;
  NavigationSystem& nav = incremental.Service<NavigationSystem>();
  std::shared_ptr<NavMeshData> data;
  for (int s = 0; s < kSections; ++s) {
    AddSection(incremental, s);
    data = Build(incremental, box);
    ASSERT_TRUE(data);
    const NavBuildStats stats = nav.lastBuildStats();
    // The first build has nothing to reuse, and s divides below, so it must not be 0.
    if (s > 0) {
      EXPECT_GT(stats.tilesReused, 0) << "section " << s;
      // A new section touches its own tiles and the border row of the one before.
      EXPECT_LT(stats.tilesBuilt, stats.tilesReused / s + 16) << "section " << s;
    }
  }

  Scene fresh;  // a new system: nothing to reuse
  for (int s = 0; s < kSections; ++s) AddSection(fresh, s);
  auto full = Build(fresh, box);
  ASSERT_TRUE(full);
  EXPECT_EQ(fresh.Service<NavigationSystem>().lastBuildStats().tilesReused, 0);
  // Two meshes without tiles would also compare equal, so the full build must have real content.
  EXPECT_GT(full->polygonCount(), 100);
  EXPECT_TRUE(SameTiles(*data, *full));

  // The same scene again: nothing is built.
  auto again = Build(incremental, box);
  EXPECT_EQ(nav.lastBuildStats().tilesBuilt, 0);
  EXPECT_TRUE(SameTiles(*again, *full));
}

TEST(NavTileReuse, MovingOneObstacleRebuildsOnlyTheTilesAroundIt) {
  const Bounds box = ChapterBox(1);
  Scene scene;
  AddSection(scene, 0);
  SceneObject& crate = AddBlock(scene, {0, 1, 20}, {2, 2, 2}, "Moved");
  NavigationSystem& nav = scene.Service<NavigationSystem>();
  auto before = Build(scene, box);
  // This is the scene's first build, so the tiles built are all there are; the sum below relies on
  // that.
  const int total = nav.lastBuildStats().tilesBuilt;

  // The crate covered z 19 to 21 and now covers 23 to 25, so both its old and its new place
  // change.
  crate.transform().SetPosition({0, 1, 24});
  auto after = Build(scene, box);
  const NavBuildStats stats = nav.lastBuildStats();
  EXPECT_GT(stats.tilesBuilt, 0);
  EXPECT_LE(stats.tilesBuilt, 9) << "the crate and its border reach a few tiles";
  EXPECT_EQ(stats.tilesBuilt + stats.tilesReused, total);
  // Reusing a stale tile under the crate could leave the mesh as it was; this catches that.
  EXPECT_FALSE(SameTiles(*before, *after));

  Scene fresh;
  AddSection(fresh, 0);
  AddBlock(fresh, {0, 1, 24}, {2, 2, 2}, "Moved");
  EXPECT_TRUE(SameTiles(*after, *Build(fresh, box)));
}

TEST(NavTileReuse, AnyThreadCountGivesTheSameTiles) {
  const Bounds box = ChapterBox(1);
  // Each scene has its own navigation system. In a shared one the second build could reuse the
  // first one's tiles, and the thread counts would never be compared.
  Scene one, four;
  AddSection(one, 0);
  AddSection(four, 0);
  one.CreateObject("Settings").AddComponent<NavSettings>().buildThreads = 1;
  four.CreateObject("Settings").AddComponent<NavSettings>().buildThreads = 4;
  EXPECT_TRUE(SameTiles(*Build(one, box), *Build(four, box)));
}

}  // namespace
}  // namespace cb::test
