// A save from the overlay on the shipped scene: the file's comments, blank lines and every
// other value stay as they were, and the text reads back with the saved values.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_override.h"
#include "engine/ui/ui_canvas.h"
#include "game/flow/game_managers.h"
#include "game/player/controller_manager.h"
#include "tests/game/levels/shipped_scene.h"

namespace cagebreak {
namespace {

// Changes three fields of the shipped scene, writes them into the scene's text and checks both the
// text and what it loads as. The overrides run in a chain, each taking the text the one before
// returned, so the last result holds all three values. Lines then cuts the old and new text at
// newlines for a comparison index by index, and a second scene is loaded from the new text to read
// the values back. The result stays in memory; the file on disk is only read.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ShippedSceneOverride, OnlyTheSavedValuesChangeInTheShippedFile) {
  testing::ShippedScene shipped;
  std::ifstream in("assets/scenes/main.json");
  std::stringstream read;
  read << in.rdbuf();
  const std::string original = read.str();

  cb::Scene& scene = *shipped.scene;
  GameManagers& hub = *scene.FindWithTag("GameManagers")->GetComponent<GameManagers>();
  // 0.75, like the 0.25 below, has an exact binary form, so the value read back from the text can
  // be compared with EXPECT_EQ.
  hub.bossBulletImpactPushBack = 0.75f;
  cb::SceneObject& joystick = *scene.Find("Joystick");
  joystick.GetComponent<ControllerManager>()->showFingerPosition = true;
  joystick.GetComponent<cb::UICanvas>()->matchWidthOrHeight = 0.25f;

  std::string text = cb::OverrideFieldsInSceneText(original, "scenes/main.json", hub, {"bossBulletImpactPushBack"});
  text = cb::OverrideFieldsInSceneText(text, "scenes/main.json", *joystick.GetComponent<ControllerManager>(),
                                       {"showFingerPosition"});
  text = cb::OverrideFieldsInSceneText(text, "scenes/main.json", *joystick.GetComponent<cb::UICanvas>(),
                                       {"matchWidthOrHeight"});

  const std::vector<std::string> before = Lines(original), after = Lines(text);
  // Fatal on purpose: the loop below uses one index for both lists, and an added or lost line
  // would shift every later pair.
  ASSERT_EQ(before.size(), after.size());
  std::vector<std::string> changed;
  for (size_t i = 0; i < before.size(); ++i)
    if (before[i] != after[i]) changed.push_back(after[i]);
  // Three values but two changed lines, because both Joystick components sit on one line of the
  // file. The first expected line also carries its trailing comment, which has to survive the
  // edit.
  EXPECT_EQ(changed, (std::vector<std::string>{
                         R"(            "bossBulletImpactPushBack": 0.75,       // the boss barely flinches)",
                         R"(      "components": [ { "type": "ControllerManager", "fields": { "gameManagers": "@hub", )"
                         R"("showFingerPosition": true } }, { "type": "UICanvas", "fields": { "matchWidthOrHeight": 0.25 } } ] },)",
                     }));

  // A fresh scene, so the saved values can come only from the text and not from the objects edited
  // above.
  cb::Scene again(cb::Scene::Options{.seed = 1, .assets = shipped.library.get()});
  cb::LoadSceneText(again, shipped.registry, text, "scenes/main.json");
  EXPECT_EQ(again.FindWithTag("GameManagers")->GetComponent<GameManagers>()->bossBulletImpactPushBack, 0.75f);
  EXPECT_TRUE(again.Find("Joystick")->GetComponent<ControllerManager>()->showFingerPosition);
  EXPECT_EQ(again.Find("Joystick")->GetComponent<cb::UICanvas>()->matchWidthOrHeight, 0.25f);
}

}  // namespace
}  // namespace cagebreak
