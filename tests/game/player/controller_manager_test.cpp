// The floating joystick driven through the real Input service: the ring lands under the
// first touch, the knob follows the finger inside the ring and stops on its rim, and the
// direction is a unit vector (or zero) whatever the drag length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_system.h"
#include "game/authoring_warning.h"
#include "joystick_fixture.h"

namespace cagebreak::testing {
namespace {

void ExpectNear(cb::Vec3 actual, cb::Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

struct JoystickCase {
  std::string name;
  float ringWidth, knobWidth;
  std::vector<std::vector<cb::InputEvent>> frames;  // events pushed before each frame
  cb::Vec3 ring, knob, direction;
  bool moving;
  float normilizedController;
};

using cb::InputEvent;

// Ring 200 wide, knob 80: the knob travels (200 - 80) / 2 = 60 pixels from the centre.
// A drag of (30, -40) is 50 pixels long, inside the travel; (300, 400) is 500 long, outside,
// so the knob stops at 60 x (0.6, 0.8) = (36, 48) from the centre.
const std::vector<JoystickCase> kCases = {
    {"PressAndReleaseInOneFrame", 200, 80,
     {{InputEvent::Press({100, 200}), InputEvent::Release({100, 200})}},
     {100, 200, 0}, {100, 200, 0}, {0, 0, 0}, false, 0},
    {"FingerOnTheCentre", 200, 80, {{InputEvent::Press({100, 200})}},
     {100, 200, 0}, {100, 200, 0}, {0, 0, 0}, true, 0},
    {"FingerInsideTheRing", 200, 80, {{InputEvent::Press({100, 200})}, {InputEvent::Move({130, 160})}},
     {100, 200, 0}, {130, 160, 0}, {0.6f, -0.8f, 0}, true, 5 * 50 / 200.0f},
    {"FingerOutsideTheRing", 200, 80, {{InputEvent::Press({100, 200})}, {InputEvent::Move({400, 600})}},
     {100, 200, 0}, {136, 248, 0}, {0.6f, 0.8f, 0}, true, 2.5f * (200 - 80) / 200.0f},
    {"KnobAsWideAsTheRing", 200, 200, {{InputEvent::Press({100, 200})}, {InputEvent::Move({130, 240})}},
     {100, 200, 0}, {100, 200, 0}, {0.6f, 0.8f, 0}, true, 0},
    {"ReleaseAfterADrag", 200, 80,
     {{InputEvent::Press({100, 200})}, {InputEvent::Move({400, 600})}, {InputEvent::Release({400, 600})}},
     {100, 200, 0}, {100, 200, 0}, {0, 0, 0}, false, 0},
    {"SecondTouchMovesTheRing", 200, 80,
     {{InputEvent::Press({100, 200})}, {InputEvent::Release({100, 200})}, {InputEvent::Press({300, 500})},
      {InputEvent::Move({300, 440})}},
     {300, 500, 0}, {300, 440, 0}, {0, -1, 0}, true, 5 * 60 / 200.0f},
};

class JoystickCases : public ::testing::TestWithParam<JoystickCase> {};

TEST_P(JoystickCases, RingKnobDirectionAndMoving) {
  const JoystickCase& c = GetParam();
  JoystickScene s(c.ringWidth, c.knobWidth);
  s.Frame();  // start-up
  for (const auto& events : c.frames) {
    for (const InputEvent& e : events) s.input.Push(e);
    s.Frame();
  }
  ExpectNear(s.ring->position(), c.ring, "ring");
  ExpectNear(s.knob->position(), c.knob, "knob");
  ExpectNear(s.joystick->inputDirection, c.direction, "inputDirection");
  EXPECT_FLOAT_EQ(s.joystick->HorrizontalAxis, c.direction.x);
  EXPECT_FLOAT_EQ(s.joystick->VerticalAxis, c.direction.y);
  EXPECT_EQ(s.player->moving, c.moving);
  EXPECT_NEAR(s.joystick->normilizedController, c.normilizedController, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Joystick, JoystickCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// The graphics hide at start, show on a press at 15 alpha per second and hide again on the
// release; a tap in one frame fades in and straight back out.
TEST(Joystick, FadesTheControlsOnPressAndRelease) {
  JoystickScene s;
  s.group->alpha = 1;
  s.Frame();
  EXPECT_FLOAT_EQ(s.group->alpha, 1 - 30 * kFrame) << "hidden at start at 30 per second";
  for (int i = 0; i < 64 && s.group->alpha > 0; ++i) s.Frame();
  s.Frame();
  EXPECT_FALSE(s.group->blocksRaycasts);

  JoystickScene held;  // starts at alpha 0, as the shipped controls do
  held.Frame();
  held.Press({50, 60});
  held.Frame();
  EXPECT_FLOAT_EQ(held.group->alpha, 15 * kFrame);
  held.Frame();
  EXPECT_FLOAT_EQ(held.group->alpha, 30 * kFrame);
  held.Release({50, 60});
  held.Frame();
  EXPECT_FLOAT_EQ(held.group->alpha, 15 * kFrame) << "fading out from where the fade in stopped";
  EXPECT_FALSE(held.group->blocksRaycasts);

  JoystickScene tap;
  tap.Frame();
  tap.Press({50, 60});
  tap.Release({50, 60});
  tap.Frame();
  EXPECT_FLOAT_EQ(tap.group->alpha, 0);
  tap.Frame();
  EXPECT_FALSE(tap.group->blocksRaycasts) << "the fade in never finished, so it never blocked";
}

// On a screen twice the canvas's reference size the 200-unit ring is drawn 400 pixels wide
// and the 80-unit knob 160: the knob travels 120 pixels and still stops on the drawn rim.
TEST(Joystick, KnobStopsOnTheDrawnRimOnAScaledScreen) {
  JoystickScene s;
  s.input.SetScreenSize(1080, 1920);
  s.Frame();
  s.Press({500, 900});
  s.Frame();
  s.Move({800, 1300});
  s.Frame();
  ExpectNear(s.ring->position(), {500, 900, 0}, "ring");
  ExpectNear(s.knob->position(), {500 + 120 * 0.6f, 900 + 120 * 0.8f, 0}, "knob");
  EXPECT_NEAR(s.joystick->normilizedController, 2.5f * (400 - 160) / 400.0f, 1e-4f);
}

TEST(Joystick, FingerMarkerImageFollowsShowFingerPosition) {
  for (bool show : {false, true}) {
    JoystickScene s;
    s.joystick->showFingerPosition = show;
    s.Frame();
    EXPECT_EQ(s.marker->GetComponent<cb::UIImage>()->enabled(), show);
  }
}

// The marker sits exactly under the finger while it is held, inside the ring or beyond it.
TEST(Joystick, MarkerTracksTheFinger) {
  JoystickScene s;
  s.Frame();
  s.Press({100, 200});
  s.Frame();
  s.Move({420, 90});
  s.Frame();
  ExpectNear(s.marker->position(), {420, 90, 0}, "marker");
}

// Without the hub the joystick still steers; the missing reference is named once.
TEST(Joystick, MissingHubWarnsOnceAndStillSteers) {
  JoystickScene s;
  s.joystick->gameManagers.Reset();
  s.Frame();
  s.Press({100, 200});
  s.Frame();
  s.Move({100, 300});
  s.Frame();
  ExpectNear(s.joystick->inputDirection, {0, 1, 0}, "inputDirection");
  EXPECT_FALSE(s.player->moving);
  std::vector<std::string> mine;
  for (const std::string& line : s.scene->Service<AuthoringWarnings>().lines())
    if (line.find("ControllerManager") != std::string::npos) mine.push_back(line);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_NE(mine[0].find("gameManagers"), std::string::npos) << mine[0];
}

TEST(Joystick, IsPointerOverUIObjectHitTestsTheWholeUI) {
  JoystickScene s;
  cb::SceneObject& hud = s.scene->CreateObject("Hud");
  hud.AddComponent<cb::UICanvas>();
  cb::SceneObject& button = s.scene->CreateObject("Button", &hud);
  cb::UIRect& r = button.AddComponent<cb::UIRect>();
  r.anchorMin = r.anchorMax = r.pivot = {0, 0};
  r.sizeDelta = {100, 100};
  button.AddComponent<cb::UIImage>();
  s.Frame();  // the joystick's own group lets the pointer through once hidden

  s.Move({50, 50});
  s.Frame();
  EXPECT_TRUE(ControllerManager::IsPointerOverUIObject(*s.scene));
  s.Move({300, 700});
  s.Frame();
  EXPECT_FALSE(ControllerManager::IsPointerOverUIObject(*s.scene));
}

}  // namespace
}  // namespace cagebreak::testing
