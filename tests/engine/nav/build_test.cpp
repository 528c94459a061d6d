// Building navigation mesh data from the scene's rendered meshes.
#include <gtest/gtest.h>

#include "engine/nav/nav_settings.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/primitive_colliders.h"
#include "nav_fixture.h"

namespace cb::test {
namespace {

// Wide enough to hold every ground and block these tests mean to count; a block centred at z 80
// and 20 deep spans 70 to 90 and falls outside.
const Bounds kBox = BoxAround({0, 0, 0}, {60, 20, 60});

// Builds data from a ground with one block, puts it in use and queries it. The data answers no
// path or sample query until AddNavMeshData has taken it, so that call must succeed first.
TEST(NavBuild, PathGoesAroundABoxObstacle) {
  Scene scene;
  AddGround(scene, {0, 0, 0}, 40, 40);
  AddBlock(scene, {0, 1, 0}, {8, 2, 8}, "Obstacle");
  NavigationSystem& nav = scene.Service<NavigationSystem>();
  auto data = Build(scene, kBox);
  ASSERT_TRUE(data);
  ASSERT_TRUE(nav.AddNavMeshData(data).valid());

  std::vector<Vec3> path;
  ASSERT_TRUE(nav.FindPath({0, 0, -12}, {0, 0, 12}, kNavAllAreas, path));
  // Start and end alone make two points, so a third proves at least one turn.
  ASSERT_GE(path.size(), 3u) << "a straight line would cross the obstacle";
  float length = 0;
  for (size_t i = 1; i < path.size(); ++i) {
    length += Distance(path[i - 1], path[i]);
    // Every leg keeps clear of the block widened by the agent radius (0.5).
    for (float t = 0; t <= 1; t += 0.05f) {
      // Samples each leg at steps of a twentieth, since two clear end points could still have the
      // block between them. The block reaches 4 from the centre and the radius adds 0.5; testing
      // 4.4 rather than 4.5 leaves room for the mesh's cell rounding.
      Vec3 p = Lerp(path[i - 1], path[i], t);
      EXPECT_FALSE(std::fabs(p.x) < 4.4f && std::fabs(p.z) < 4.4f)
          << "leg " << i << " passes through the obstacle at " << p.x << ", " << p.z;
    }
  }
  // The straight line is 24 long. Going round by two corners at 4.5 takes about 8.7 + 9 + 8.7 =
  // 26.5, so 24.5 separates the two with a margin.
  EXPECT_GT(length, 24.5f);
  EXPECT_NEAR(path.front().z, -12, 0.01f);
  EXPECT_NEAR(path.back().z, 12, 0.01f);
  // Under the block the ground is covered: the nearest mesh is its top, two units up.
  EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 1.0f, kNavAllAreas));
  NavMeshHit top;
  // The top lies 2 above the query point: a reach of 1 misses it, 2.5 finds it.
  ASSERT_TRUE(nav.SamplePosition({0, 0, 0}, 2.5f, kNavAllAreas, &top));
  EXPECT_NEAR(top.position.y, 2.0f, 0.02f);
}

// Objects that must give nothing: the mesh is the same as with the ground alone.
TEST(NavBuild, OnlyActiveRenderedSceneryOnMaskedLayersInsideTheBoxCounts) {
  Scene reference;
  AddGround(reference, {0, 0, 0}, 40, 40);
  auto expected = Build(reference, kBox, LayerMask::Of(0));
  ASSERT_TRUE(expected);
  // Two empty meshes would compare equal and let every case below pass, so the reference must hold
  // polygons.
  ASSERT_GT(expected->polygonCount(), 0);

  struct Case {
    const char* what;
    // A plain function pointer suffices because the lambdas capture nothing; each one changes only
    // the scene it is handed.
    void (*add)(Scene&);
  };
  const Case cases[] = {
      {"layer outside the mask",
       [](Scene& s) { AddBlock(s, {5, 1, 5}, {4, 2, 4}).SetLayer(9); }},
      {"outside the box",
       [](Scene& s) { AddBlock(s, {0, 0, 80}, {20, 1, 20}); }},
      {"inactive object",
       [](Scene& s) { AddBlock(s, {5, 1, 5}, {4, 2, 4}).SetActive(false); }},
      {"disabled renderer",
       [](Scene& s) { AddBlock(s, {5, 1, 5}, {4, 2, 4}).GetComponent<MeshRenderer>()->SetEnabled(false); }},
      {"renderer without a mesh",
       [](Scene& s) { AddBlock(s, {5, 1, 5}, {4, 2, 4}).GetComponent<MeshRenderer>()->mesh = {}; }},
      {"a fighter's body renderer",
       [](Scene& s) {
         SceneObject& o = s.CreateObject("Fighter");
         o.transform().SetPosition({5, 1, 5});
         // It has a mesh and stands inside the box, so the kind of renderer is what must keep it
         // out.
         o.AddComponent<BodyRenderer>().mesh = AssetRef<Mesh>(MakeCapsule());
       }},
      {"colliders without a renderer",
       [](Scene& s) {
         SceneObject& o = s.CreateObject("Collider");
         o.transform().SetPosition({5, 1, 5});
         // Both colliders have the size and place of the block that does change the mesh at the
         // end, so only the lack of a renderer sets them apart.
         o.AddComponent<BoxCollider>().size = {4, 2, 4};
         o.AddComponent<MeshCollider>().mesh = AssetRef<Mesh>(MakeBox({4, 2, 4}));
       }},
  };
  for (const Case& c : cases) {
    // A fresh scene per case keeps one case's object from showing up in the next comparison.
    Scene scene;
    AddGround(scene, {0, 0, 0}, 40, 40);
    c.add(scene);
    auto data = Build(scene, kBox, LayerMask::Of(0));
    ASSERT_TRUE(data) << c.what;
    EXPECT_TRUE(SameTiles(*expected, *data)) << c.what;
  }

  // And the same obstacle on a masked layer inside the box does change the mesh.
  Scene scene;
  AddGround(scene, {0, 0, 0}, 40, 40);
  // The control for the cases above: it shows that a block of this size at this spot leaves a
  // trace in the tiles, so their equality comes from being left out.
  AddBlock(scene, {5, 1, 5}, {4, 2, 4});
  auto data = Build(scene, kBox, LayerMask::Of(0));
  EXPECT_FALSE(SameTiles(*expected, *data));
}

TEST(NavBuild, SourcesAreWorldSpaceTrianglesWithTheAreaAndMarkups) {
  Scene scene;
  SceneObject& ground = AddGround(scene, {10, 0, 0}, 4, 4);
  SceneObject& child = AddBlock(scene, {10, 1, 0}, {1, 1, 1}, "Child");
  child.SetParent(&ground);
  NavigationSystem& nav = scene.Service<NavigationSystem>();

  std::vector<NavBuildSource> sources;
  // The 3 is the default area, given to each source that no markup overrides.
  nav.CollectSources(kBox, LayerMask::All(), 3, {}, sources);
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0].area, 3);
  EXPECT_EQ(sources[0].owner.get(), &ground);
  // The ground is a box: six faces of two triangles each.
  EXPECT_EQ(sources[0].triangleCount(), 12u);
  // The ground is 4 wide around x 10, so world vertices lie at 8 or 12, each 2 away from 10.
  // Vertices left in local space, at -2 or 2, would be 12 or 8 away.
  for (Vec3 v : sources[0].triangles) EXPECT_NEAR(std::fabs(v.x - 10), 2.0f, 1e-5f);

  sources.clear();
  // The first flag ignores the object, the second switches on the area that follows. Only the
  // child is marked, so it gets 5 while its parent keeps the default 0.
  nav.CollectSources(kBox, LayerMask::All(), 0, {NavBuildMarkup{&child, false, true, 5}}, sources);
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0].area, 0);
  EXPECT_EQ(sources[1].area, 5);

  sources.clear();
  nav.CollectSources(kBox, LayerMask::All(), 0, {NavBuildMarkup{&ground, true}}, sources);
  EXPECT_TRUE(sources.empty()) << "ignoring a root ignores its children";
}

TEST(NavBuild, SettingsComeFromTheSceneByAgentType) {
  Scene scene;
  NavigationSystem& nav = scene.Service<NavigationSystem>();
  EXPECT_EQ(nav.GetSettingsByID(0), NavBuildSettings{}) << "type 0 exists without NavSettings";
  // An unknown type is reported through settings that are not valid, and building with those
  // returns no data.
  EXPECT_FALSE(nav.GetSettingsByID(7).valid());

  NavSettings& settings = scene.CreateObject("Settings").AddComponent<NavSettings>();
  NavBuildSettings big;
  big.agentTypeID = 7;
  big.agentRadius = 1.5f;
  settings.agentTypes = {big};
  EXPECT_EQ(nav.GetSettingsByID(7), big);
  // The list names only type 7, yet type 0 still resolves to the defaults.
  EXPECT_EQ(nav.GetSettingsByID(0), NavBuildSettings{});
  EXPECT_FALSE(nav.GetSettingsByID(3).valid());

  // A bigger agent keeps farther from walls: the mesh on the same ground is smaller.
  AddGround(scene, {0, 0, 0}, 20, 20);
  const Bounds box = BoxAround({0, 0, 0}, {30, 10, 30});
  auto small = nav.BuildNavMeshData(nav.GetSettingsByID(0), Sources(scene, box), box);
  auto large = nav.BuildNavMeshData(nav.GetSettingsByID(7), Sources(scene, box), box);
  ASSERT_TRUE(small && large);
  EXPECT_EQ(large->agentTypeID(), 7);
  NavMeshInstance i = nav.AddNavMeshData(large);
  // Only the type 7 mesh is in use here, and a query for type 0 must not fall back on it.
  EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 0.2f, kNavAllAreas, nullptr, 0)) << "type 0 has no mesh yet";
  // The ground ends at 10, so a radius of 1.5 ends the mesh near 8.5. From 8.8 a reach of 0.2 gets
  // only to 8.6 and misses, while 8.0 lies on the mesh.
  EXPECT_FALSE(nav.SamplePosition({8.8f, 0, 0}, 0.2f, kNavAllAreas, nullptr, 7));
  EXPECT_TRUE(nav.SamplePosition({8.0f, 0, 0}, 0.2f, kNavAllAreas, nullptr, 7));
  nav.RemoveNavMeshData(i);
  nav.AddNavMeshData(small);
  // With a radius of 0.5 the mesh reaches about 9.5, so 9.2 is on it, a spot the larger agent's
  // mesh leaves out.
  EXPECT_TRUE(nav.SamplePosition({9.2f, 0, 0}, 0.2f, kNavAllAreas, nullptr, 0));

  // Unknown types and unusable values build nothing.
  EXPECT_FALSE(nav.BuildNavMeshData(nav.GetSettingsByID(3), Sources(scene, box), box));
  NavBuildSettings broken;
  // Cells without size cannot divide the box, so the build must refuse rather than attempt it.
  broken.cellSize = 0;
  EXPECT_FALSE(nav.BuildNavMeshData(broken, Sources(scene, box), box));
  EXPECT_FALSE(nav.BuildNavMeshData(NavBuildSettings{}, Sources(scene, box), Bounds{}));
}

TEST(NavBuild, InstancesAreAddedAndRemovedOneByOne) {
  Scene scene;
  AddGround(scene, {0, 0, 0}, 20, 20);
  AddGround(scene, {100, 0, 0}, 20, 20);
  NavigationSystem& nav = scene.Service<NavigationSystem>();
  auto west = Build(scene, BoxAround({0, 0, 0}, {30, 10, 30}));
  // The two boxes lie 100 apart and do not overlap, so each sample below can be answered by one
  // instance only.
  auto east = Build(scene, BoxAround({100, 0, 0}, {30, 10, 30}));
  ASSERT_TRUE(west && east);

  // Null data yields an invalid handle and adds nothing, as the count of 2 further down confirms.
  EXPECT_FALSE(nav.AddNavMeshData(nullptr).valid());
  NavMeshInstance a = nav.AddNavMeshData(west);
  NavMeshInstance b = nav.AddNavMeshData(east);
  ASSERT_TRUE(a.valid() && b.valid());
  EXPECT_NE(a, b);
  EXPECT_EQ(nav.instanceCount(), 2u);
  EXPECT_TRUE(nav.SamplePosition({0, 0, 0}, 0.5f, kNavAllAreas));
  EXPECT_TRUE(nav.SamplePosition({100, 0, 0}, 0.5f, kNavAllAreas));

  nav.RemoveNavMeshData(a);
  EXPECT_FALSE(nav.IsInUse(a));
  EXPECT_TRUE(nav.IsInUse(b));
  EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 0.5f, kNavAllAreas));
  EXPECT_TRUE(nav.SamplePosition({100, 0, 0}, 0.5f, kNavAllAreas));
  nav.RemoveNavMeshData(a);  // twice: ignored
  nav.RemoveNavMeshData({});
  EXPECT_EQ(nav.instanceCount(), 1u);

  // The same data can be put in use again; it is a new instance.
  NavMeshInstance again = nav.AddNavMeshData(west);
  EXPECT_TRUE(again.valid());
  // The old handle must stay dead: were it given out again, a stale copy of it could remove the
  // new instance.
  EXPECT_NE(again, a);
  EXPECT_TRUE(nav.SamplePosition({0, 0, 0}, 0.5f, kNavAllAreas));
}

}  // namespace
}  // namespace cb::test
