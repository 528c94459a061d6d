// The fader's timing: alpha moves by frame time x speed once per frame, and the input-blocking
// flag changes only when the fade has ended.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "game/ui/ui_fade_out.h"

namespace cagebreak {
namespace {

constexpr float kFrame = 1.0f / 64.0f;  // exact in binary: alpha sums exactly

struct FaderScene {
  cb::Scene scene;
  cb::SceneObject* object = nullptr;
  cb::UIGroup* group = nullptr;
  UIFadeOut* fader = nullptr;

  explicit FaderScene(float alpha, bool blocks) {
    object = &scene.CreateObject("Screen");
    group = &object->AddComponent<cb::UIGroup>();
    group->alpha = alpha;
    group->blocksRaycasts = blocks;
    fader = &object->AddComponent<UIFadeOut>();  // finds the group on its own object
    Frames(1);  // frame time is now kFrame
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.RunFrame(kFrame);
  }
};

TEST(UIFadeOut, FadeAtSpeedTwoTakesHalfASecondAndBlocksOnlyAtTheEnd) {
  FaderScene s(0, false);
  ASSERT_EQ(s.fader->uiGroup.get(), s.group) << "InitilializeCanvas at creation";
  s.fader->Fade(true, 2);
  EXPECT_EQ(s.group->alpha, 2 * kFrame) << "the first step runs inside the call";
  // 32 steps of 1/32 reach 1; the step after them ends the fade: 32 frames of 1/64 s = 0.5 s.
  s.Frames(31);
  EXPECT_EQ(s.group->alpha, 1.0f);
  EXPECT_FALSE(s.group->blocksRaycasts) << "still fading: the flag has not changed";
  s.Frames(1);
  EXPECT_TRUE(s.group->blocksRaycasts);

  s.fader->Fade(false, 2);
  s.Frames(31);
  EXPECT_EQ(s.group->alpha, 0.0f);
  EXPECT_TRUE(s.group->blocksRaycasts) << "a fading-out screen keeps catching the pointer";
  s.Frames(1);
  EXPECT_FALSE(s.group->blocksRaycasts);
}

// A screen's fade (speed 30) moves alpha half a unit a frame: the group stays within 0..1, so
// nothing reading "is this panel shown" sees a negative or beyond-full alpha, and the fade
// still takes the same number of frames.
TEST(UIFadeOut, AFastFadeStopsAtTheEndsOfTheRangeInTheSameFrames) {
  FaderScene s(0.1f, false);
  s.fader->Fade(true, 40);  // 40 x 1/64 s: 0.625 a frame
  EXPECT_EQ(s.group->alpha, 0.725f);
  s.Frames(1);
  EXPECT_EQ(s.group->alpha, 1.0f) << "not 1.35";
  EXPECT_FALSE(s.group->blocksRaycasts);
  s.Frames(1);
  EXPECT_TRUE(s.group->blocksRaycasts) << "done one frame after reaching 1, as before";
  s.fader->Fade(false, 40);
  EXPECT_EQ(s.group->alpha, 0.375f);
  s.Frames(1);
  EXPECT_EQ(s.group->alpha, 0.0f) << "not -0.25";
  EXPECT_TRUE(s.group->blocksRaycasts);
  s.Frames(1);
  EXPECT_FALSE(s.group->blocksRaycasts);
}

TEST(UIFadeOut, AFadeAlreadyAtItsEndFinishesInsideTheCall) {
  struct Row {
    float alpha;
    bool in;
    bool blocksAfter;
  } rows[] = {{1, true, true}, {0, false, false}, {1.5f, true, true}, {-0.5f, false, false}};
  for (const Row& r : rows) {
    FaderScene s(r.alpha, !r.blocksAfter);
    s.fader->Fade(r.in, 30);
    EXPECT_EQ(s.group->blocksRaycasts, r.blocksAfter) << r.alpha;
    EXPECT_EQ(s.group->alpha, r.alpha) << "nothing moved";
  }
}

TEST(UIFadeOut, RaycastToggleSetsTheFlagAtTheEndInBothDirections) {
  FaderScene s(0, true);
  s.fader->Fade(true, 64, false);  // one frame of 1/64 at speed 64 reaches 1
  EXPECT_TRUE(s.group->blocksRaycasts);
  s.Frames(1);
  EXPECT_FALSE(s.group->blocksRaycasts) << "faded in, yet told to let the pointer through";
  s.fader->Fade(false, 64, true);
  s.Frames(1);
  EXPECT_TRUE(s.group->blocksRaycasts);
}

TEST(UIFadeOut, ANewFadeCancelsTheRunningOneWithoutItsEndActions) {
  FaderScene s(0, false);
  s.fader->Fade(true, 2);
  s.Frames(9);
  EXPECT_EQ(s.group->alpha, 10 * 2 * kFrame);
  s.fader->Fade(false, 4);
  EXPECT_EQ(s.fader->fadeSpeed(), 4);
  EXPECT_EQ(s.group->alpha, 10 * 2 * kFrame - 4 * kFrame) << "carries on from the alpha it left";
  s.Frames(40);
  EXPECT_EQ(s.group->alpha, 0.0f);
  EXPECT_FALSE(s.group->blocksRaycasts) << "the fade in's true was never set";
}

TEST(UIFadeOut, SpeedZeroOrTimeScaleZeroHoldsTheAlpha) {
  FaderScene s(0.5f, false);
  s.fader->Fade(true, 0);
  s.Frames(100);
  EXPECT_EQ(s.group->alpha, 0.5f);
  EXPECT_FALSE(s.group->blocksRaycasts) << "its end actions never run";

  s.fader->Fade(true, 2);
  s.scene.time().SetTimeScale(0);
  s.Frames(100);
  EXPECT_EQ(s.group->alpha, 0.5f + 2 * kFrame) << "a frame time of 0 moves nothing";
  s.scene.time().SetTimeScale(1);
  s.Frames(17);  // 15 steps to reach 1, then the end step
  EXPECT_EQ(s.group->alpha, 1.0f);
  EXPECT_TRUE(s.group->blocksRaycasts) << "resumed once time ran again";
}

TEST(UIFadeOut, TextOverloadRecoloursAtTheEndAndIgnoresAnInactiveFader) {
  FaderScene s(0, false);
  cb::SceneObject& label = s.scene.CreateObject("Label");
  cb::UIText& text = label.AddComponent<cb::UIText>();
  const cb::Color gold(1, 0.8f, 0, 1);
  s.fader->Fade(true, 64, text, gold, true);
  EXPECT_EQ(text.color, cb::Color::White()) << "not before the end";
  s.Frames(1);
  EXPECT_EQ(text.color, gold);
  EXPECT_TRUE(s.group->blocksRaycasts);

  // Inactive: the text overload does nothing at all, not even the speed or the stop.
  s.fader->Fade(false, 0.25f);  // runs, slowly
  s.object->SetActive(false);
  s.fader->Fade(true, 8, text, cb::Color::Red(), false);
  EXPECT_EQ(s.fader->fadeSpeed(), 0.25f);
  // The plain overload on an inactive fader takes the speed but starts nothing.
  s.fader->Fade(true, 8);
  EXPECT_EQ(s.fader->fadeSpeed(), 8);
  const float alpha = s.group->alpha;
  s.Frames(10);
  EXPECT_EQ(s.group->alpha, alpha);
}

TEST(UIFadeOut, AFaderWithoutAGroupIgnoresEveryCall) {
  cb::Scene scene;
  UIFadeOut& fader = scene.CreateObject("Bare").AddComponent<UIFadeOut>();
  scene.RunFrame(kFrame);
  fader.Fade(true, 5);
  fader.Fade(false, 6, true);
  EXPECT_EQ(fader.fadeSpeed(), 1) << "the default speed stands";
  EXPECT_FALSE(fader.uiGroup);
}

}  // namespace
}  // namespace cagebreak
