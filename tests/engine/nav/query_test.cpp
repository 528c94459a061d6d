// Nearest-point queries: distance limit, area masks, what is reported.
#include <gtest/gtest.h>

#include "nav_fixture.h"

namespace cb::test {
namespace {

TEST(NavQuery, NearestPointWithinMaxDistanceOnTheMaskedAreas) {
  Scene scene;
  AddGround(scene, {-10, 0, 0}, 16, 16);                       // area 0
  SceneObject& raised = AddGround(scene, {10, 0, 0}, 16, 16);  // area 2
  raised.transform().SetPosition({10, 0.5f, 0});               // top at y = 1
  NavigationSystem& nav = scene.Service<NavigationSystem>();
  const Bounds box = BoxAround({0, 0, 0}, {50, 10, 30});
  std::vector<NavBuildSource> sources;
  nav.CollectSources(box, LayerMask::All(), 0, {NavBuildMarkup{&raised, false, true, 2}}, sources);
  ASSERT_TRUE(nav.AddNavMeshData(nav.BuildNavMeshData(nav.GetSettingsByID(0), sources, box)).valid());

  struct Case {
    Vec3 at;
    float maxDistance;
    int32_t mask;
    bool found;
    int32_t area;
  };
  const Case cases[] = {
      {{-10, 0, 0}, 0.2f, kNavAllAreas, true, 0},
      {{-10, 0, 0}, 0.2f, 1, true, 0},        // mask 1: the first area only
      {{-10, 0, 0}, 0.2f, 1 << 2, false, -1},
      {{10, 1, 0}, 0.2f, 1, false, -1},
      {{10, 1, 0}, 0.2f, 1 << 2, true, 2},
      {{10, 1, 0}, 0.2f, kNavAllAreas, true, 2},
      {{-10, 3, 0}, 2.0f, kNavAllAreas, false, -1},  // three units above the ground
      {{-10, 3, 0}, 3.2f, kNavAllAreas, true, 0},
      {{-10, 0, 30}, 5.0f, kNavAllAreas, false, -1},
      {{-10, 0, 0}, -1.0f, kNavAllAreas, false, -1},
  };
  for (const Case& c : cases) {
    NavMeshHit hit;
    const bool found = nav.SamplePosition(c.at, c.maxDistance, c.mask, &hit);
    EXPECT_EQ(found, c.found) << c.at.x << ", " << c.at.y << " within " << c.maxDistance << " mask " << c.mask;
    if (!found || !c.found) continue;
    EXPECT_EQ(hit.area, c.area);
    EXPECT_LE(hit.distance, c.maxDistance);
    EXPECT_NEAR(hit.distance, Distance(hit.position, c.at), 1e-4f);
    EXPECT_NEAR(hit.position.x, c.at.x, 0.01f);
    if (c.maxDistance <= 0.2f) {
      EXPECT_NEAR(hit.position.y, c.at.y, 0.02f) << "the mesh lies on the floor";
    }
  }

  // Paths keep to the masked areas too: the raised ground is cut off by its 1-unit step.
  std::vector<Vec3> path;
  EXPECT_TRUE(nav.FindPath({-14, 0, 0}, {-6, 0, 0}, 1, path));
  EXPECT_FALSE(nav.FindPath({-10, 0, 0}, {10, 1, 0}, kNavAllAreas, path));
}

}  // namespace
}  // namespace cb::test
