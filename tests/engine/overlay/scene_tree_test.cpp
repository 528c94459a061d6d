// The overlay's scene tree: depth-first rows with depths, filters by name, tag and component
// type (base types included), and the unmatched ancestors that keep a match in its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/overlay/scene_tree.h"
#include "engine/physics/primitive_colliders.h"

namespace cb {
namespace {

// Level > { Holder > { Spawn (tag Respawn, box), Crate (box) }, Player (tag Player, sphere) }, Sky
struct TreeFixture : ::testing::Test {
  Scene scene;
  SceneObject& level = scene.CreateObject("Level");
  SceneObject& holder = scene.CreateObject("Holder", &level);
  SceneObject& spawn = scene.CreateObject("Spawn", &holder);
  SceneObject& crate = scene.CreateObject("Crate", &holder);
  SceneObject& player = scene.CreateObject("Player", &level);
  SceneObject& sky = scene.CreateObject("Sky");

  TreeFixture() {
    spawn.SetTag("Respawn");
    spawn.AddComponent<BoxCollider>();
    crate.AddComponent<BoxCollider>();
    player.SetTag("Player");
    player.AddComponent<SphereCollider>();
    sky.SetActive(false);  // listed all the same
  }

  // "name:depth" per row, "(name)" for a row kept only as the way to a match.
  std::vector<std::string> Rows(const TreeFilter& filter) {
    std::vector<std::string> out;
    for (const TreeRow& r : BuildTree(scene, filter)) {
      std::string name = r.object->name() + ":" + std::to_string(r.depth);
      out.push_back(r.match ? name : "(" + name + ")");
    }
    return out;
  }
};

TEST_F(TreeFixture, WithoutAFilterEveryObjectIsListedDepthFirstInChildOrder) {
  EXPECT_EQ(Rows({}), (std::vector<std::string>{"Level:0", "Holder:1", "Spawn:2", "Crate:2", "Player:1", "Sky:0"}));
}

TEST_F(TreeFixture, FiltersKeepMatchesUnderTheirAncestors) {
  struct Case {
    TreeFilter filter;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {{"spawn", "", ""}, {"(Level:0)", "(Holder:1)", "Spawn:2"}},             // case-blind name
      {{"", "player", ""}, {"(Level:0)", "Player:1"}},                        // tag
      {{"", "", "SphereCollider"}, {"(Level:0)", "Player:1"}},                // exact type
      {{"", "", "collider"}, {"(Level:0)", "(Holder:1)", "Spawn:2", "Crate:2", "Player:1"}},  // base type
      {{"", "", "box"}, {"(Level:0)", "(Holder:1)", "Spawn:2", "Crate:2"}},
      {{"p", "respawn", "box"}, {"(Level:0)", "(Holder:1)", "Spawn:2"}},     // every part must match
      {{"holder", "", ""}, {"(Level:0)", "Holder:1"}},  // a match's children are not pulled in
      {{"nothing", "", ""}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter.name + "|" + c.filter.tag + "|" + c.filter.componentType);
    EXPECT_EQ(Rows(c.filter), c.rows);
  }
}

TEST_F(TreeFixture, ADestroyedObjectLeavesTheTreeAtOnce) {
  scene.Destroy(&holder);
  EXPECT_EQ(Rows({}), (std::vector<std::string>{"Level:0", "Player:1", "Sky:0"}));
  EXPECT_EQ(Rows({"", "", "box"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace cb
