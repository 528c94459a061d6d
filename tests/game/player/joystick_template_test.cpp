// The shipped joystick template loads, starts hidden and steers the player through a press
// and a drag beyond its rim (ring 220, knob 90: the knob travels 65 pixels).
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/template_asset.h"
#include "engine/input/input.h"
#include "engine/scene/register.h"
#include "engine/ui/register.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "game/flow/game_managers.h"
#include "game/player/controller_manager.h"
#include "game/player/player_controller.h"
#include "game/register.h"
#include "game/ui/ui_fade_out.h"

namespace cagebreak {
namespace {

TEST(JoystickTemplate, LoadsHiddenAndSteers) {
  // The registry and library are declared before the scene, so they outlive it: the scene is given
  // a pointer to the library, and locals are destroyed in reverse order. The types have to be
  // registered before the template is loaded further down.
  cb::TypeRegistry types;
  cb::AssetLibrary assets("assets");
  cb::RegisterUITypes(types);
  RegisterGameTypes(types);
  cb::RegisterUIAssets(assets);
  cb::RegisterSceneAssets(assets, types);
  cb::Scene scene(cb::Scene::Options{1, false, &assets});

  cb::SceneObject& hubObject = scene.CreateObject("GameManagers");
  GameManagers& hub = hubObject.AddComponent<GameManagers>();
  cb::SceneObject& playerObject = scene.CreateObject("Player");
  PlayerController& player = playerObject.AddComponent<PlayerController>();
  hub.player = &player;

  cb::SceneObject& root = scene.Instantiate(*assets.Load<cb::TemplateAsset>("templates/ui/joystick.json"));
  ControllerManager* joystick = root.GetComponent<ControllerManager>();
  ASSERT_NE(joystick, nullptr);
  // The hub was created here and not by the template, so the link is made by hand before the first
  // frame runs.
  joystick->gameManagers = &hub;
  // These fields are dereferenced below, so a missing one ends the test here.
  ASSERT_TRUE(joystick->controllerCircle && joystick->controllerFingerStick && joystick->inputPointer &&
              joystick->touchControllors);
  cb::UIGroup* group = joystick->touchControllors->GetComponent<cb::UIGroup>();
  ASSERT_NE(group, nullptr);

  cb::Input& input = scene.Service<cb::Input>();
  const float frame = 1 / 64.0f;
  // A frame without any input shows the resting state.
  scene.RunFrame(frame);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_FALSE(joystick->inputPointer->GetComponent<cb::UIImage>()->enabled());

  // Press and move get a frame each, so the ring settles at (200, 300) before the drag is measured
  // from it.
  input.Push(cb::InputEvent::Press({200, 300}));
  scene.RunFrame(frame);
  input.Push(cb::InputEvent::Move({200, 100}));
  scene.RunFrame(frame);
  EXPECT_TRUE(player.moving);
  EXPECT_EQ(joystick->inputDirection, (cb::Vec3{0, -1, 0}));
  EXPECT_EQ(joystick->controllerCircle->position(), (cb::Vec3{200, 300, 0}));
  // The finger is 200 below the ring's centre, past the knob's reach of (220 - 90) / 2 = 65, so
  // the knob stops at 300 - 65 = 235.
  EXPECT_EQ(joystick->controllerFingerStick->position(), (cb::Vec3{200, 235, 0}));
  // Two frames after the press the fade need only have begun, so no exact value is expected.
  EXPECT_GT(group->alpha, 0);
  EXPECT_FALSE(ControllerManager::IsPointerOverUIObject(scene)) << "the joystick never takes the pointer";
}

}  // namespace
}  // namespace cagebreak
