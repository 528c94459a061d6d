// Turning the screen-blood overlay off: alpha 0 at once, the input-blocking flag kept, and a
// fade in progress (the one a hit starts through Character::ShowCameraBlood) carried on.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui_group.h"
#include "game/authoring_warning.h"
#include "game/ui/camera_blood.h"
#include "game/ui/fps_counter.h"
#include "game/ui/ui_fade_out.h"
#include "tests/game/combat/combat_fixture.h"

namespace cagebreak {
namespace {

using testing::CombatScene;
using testing::kFrame;

// Builds one overlay object that carries the UIGroup, the fade and the switch, and points the hub
// at the fade. The tests start the fade through the player and the switch through switchOff, then
// read the result of both in group->alpha.
struct BloodScene {
  CombatScene s;
  cb::UIGroup* group = nullptr;
  CameraBlood* switchOff = nullptr;

  BloodScene() {
    cb::SceneObject& overlay = s.scene->CreateObject("CameraBlood");
    group = &overlay.AddComponent<cb::UIGroup>();
    group->alpha = 0;
    s.hub->cameraBlood = &overlay.AddComponent<UIFadeOut>();
    s.hub->cameraBloodFadeInTime = 2;  // alpha per second
    s.hub->cameraBloodFadeOutTime = 2;
    s.hub->cameraBloodFadeOutDelay = 1;
    switchOff = &overlay.AddComponent<CameraBlood>();
    switchOff->gameManagers = s.hub;
  }
};

TEST(CameraBlood, TurnsTheOverlayOffAtOnceAndLeavesTheFlagAndTheFadeAlone) {
  BloodScene b;
  Character& player = b.s.Player();
  b.s.Begin();
  // Set by hand so that a switch which cleared the flag together with alpha would fail the check
  // below.
  b.group->blocksRaycasts = true;  // whatever it was, the switch leaves it
  player.StartRoutine(player.ShowCameraBlood());
  // A frame is 1/64 s, so 16 frames at 2 per second bring alpha to about 0.5. The bound of 0.4
  // allows for a late start of up to three frames.
  b.s.Frames(16);  // a quarter second in at 2 per second
  ASSERT_GT(b.group->alpha, 0.4f);

  b.switchOff->TurnOffCameraBlood();
  EXPECT_EQ(b.group->alpha, 0);
  EXPECT_TRUE(b.group->blocksRaycasts);
  b.s.Frames(1);
  // One frame adds 2/64 = 0.03125, which a float holds exactly, so plain equality works. A fade
  // that had been stopped would leave 0, and one that kept its own progress would jump back above
  // 0.4.
  EXPECT_EQ(b.group->alpha, 2 * kFrame) << "the running fade in goes on from 0";
}

TEST(CameraBlood, TheSwitchIsBoundByName) {
  BloodScene b;
  b.group->alpha = 0.75f;
  const cb::OperationInfo* op = b.switchOff->type().FindOperation("TurnOffCameraBlood");
  ASSERT_NE(op, nullptr);
  op->invoke(*b.switchOff, {});
  EXPECT_EQ(b.group->alpha, 0);
}

// The references are removed from the inside out: first the fade while the hub is still set, then
// the hub itself. Each call must leave alpha alone and add one warning, and the order of the calls
// fixes which line names which field.
TEST(CameraBlood, MissingReferencesAreSkippedWithAWarning) {
  BloodScene b;
  b.group->alpha = 0.75f;
  b.s.hub->cameraBlood = nullptr;
  b.switchOff->TurnOffCameraBlood();
  b.switchOff->gameManagers = nullptr;
  b.switchOff->TurnOffCameraBlood();
  EXPECT_EQ(b.group->alpha, 0.75f);
  const auto& lines = b.s.scene->Service<AuthoringWarnings>().lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("cameraBlood"), std::string::npos);
  EXPECT_NE(lines[1].find("gameManagers"), std::string::npos);
}

TEST(HUDExtrasTemplate, PlacedWithTheHubItCountsFramesAndShowsAndClearsTheBlood) {
  CombatScene s;
  cb::SceneObject& hud = s.scene->Instantiate(*s.Template("templates/ui/hud_extras.json"));
  cb::SceneObject& blood = *hud.FindChild("CameraBlood");
  cb::UIGroup& group = *blood.GetComponent<cb::UIGroup>();
  s.hub->cameraBlood = blood.GetComponent<UIFadeOut>();
  s.hub->cameraBloodFadeInTime = 8;
  s.hub->cameraBloodFadeOutDelay = 1;
  blood.GetComponent<CameraBlood>()->gameManagers = s.hub;
  Character& player = s.Player();
  s.Begin();

  cb::UIText& fps = *hud.FindChild("FPSCounter")->GetComponent<cb::UIText>();
  EXPECT_EQ(fps.text, "64 FPS") << "the counter names its own text";
  EXPECT_EQ(fps.color, hud.FindChild("FPSCounter")->GetComponent<FPSCounter>()->highFpsColor);
  EXPECT_EQ(group.alpha, 0) << "the overlay starts hidden";
  EXPECT_FALSE(group.blocksRaycasts) << "and never takes the pointer";

  player.StartRoutine(player.ShowCameraBlood());
  // At 8 per second the fade in takes 1/8 s, or 8 frames, so 10 frames reach full alpha. The delay
  // of one second keeps the fade out from starting before the check.
  s.Frames(10);
  EXPECT_EQ(group.alpha, 1);
  EXPECT_FALSE(group.blocksRaycasts);
  blood.GetComponent<CameraBlood>()->TurnOffCameraBlood();
  EXPECT_EQ(group.alpha, 0);
  // The bare hub lacks its currency and UI managers; that is the fixture's, not the template's.
  for (const std::string& line : s.scene->Service<AuthoringWarnings>().lines())
    EXPECT_NE(line.find("object \"GameManagers\""), std::string::npos) << line;
}

}  // namespace
}  // namespace cagebreak
