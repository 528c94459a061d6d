// The frame-rate display: one frame's scaled duration read every 0.15 s of game time, written
// rounded with " FPS" and coloured by the 10 and 20 frames-per-second thresholds.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/scene.h"
#include "engine/ui/ui_text.h"
#include "game/authoring_warning.h"
#include "game/ui/fps_counter.h"

namespace cagebreak {
namespace {

constexpr cb::Color kHigh{0, 1, 0, 1}, kLow{1, 1, 0, 1}, kPoor{1, 0, 0, 1};

struct CounterScene {
  cb::Scene scene;
  cb::UIText* text = nullptr;
  FPSCounter* counter = nullptr;

  CounterScene() {
    cb::SceneObject& o = scene.CreateObject("FPS");
    text = &o.AddComponent<cb::UIText>();
    counter = &o.AddComponent<FPSCounter>();
    counter->fpsText = text;
    counter->highFpsColor = kHigh;
    counter->lowFpsColor = kLow;
    counter->poorFpsColor = kPoor;
  }
};

TEST(FPSCounter, TheFirstFrameSetsTextAndColourByThresholds) {
  struct Row {
    float frameTime;  // unscaled
    float timeScale;
    const char* text;
    cb::Color color;
  } rows[] = {
      {1.0f / 60, 1, "60 FPS", kHigh},
      {0.05f, 1, "20 FPS", kHigh},    // exactly 20 is high
      {0.0501f, 1, "20 FPS", kLow},   // 19.96: low, shown rounded
      {0.1f, 1, "10 FPS", kLow},      // exactly 10 is low, not poor
      {0.1001f, 1, "10 FPS", kPoor},  // 9.99
      {2, 1, "1 FPS", kPoor},         // 0.5 per second rounds away from zero
      {1 / 59.6f, 1, "60 FPS", kHigh},
      {0.025f, 2, "20 FPS", kHigh},   // the scaled frame is 0.05 s: half the real 40
      {0.05f, 2, "10 FPS", kLow},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    CounterScene s;
    s.scene.time().SetTimeScale(r.timeScale);
    s.scene.RunFrame(r.frameTime);
    EXPECT_EQ(s.text->text, r.text);
    EXPECT_EQ(s.text->color, r.color);
  }
}

TEST(FPSCounter, LabelRoundsHalvesAwayFromZero) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Row {
    float fps;
    const char* text;
  } rows[] = {{59.6f, "60 FPS"}, {12.5f, "13 FPS"}, {2.5f, "3 FPS"}, {0.5f, "1 FPS"},
              {0.4f, "0 FPS"},   {20, "20 FPS"},    {1e10f, "10000000000 FPS"},
              {kInf, "Infinity FPS"}};  // a frame of zero duration
  for (const Row& r : rows) EXPECT_EQ(FPSCounter::FpsLabel(r.fps), r.text) << r.fps;
}

TEST(FPSCounter, RereadsOneFrameEveryPointFifteenSecondsOfGameTime) {
  CounterScene s;
  s.scene.RunFrame(1.0f / 64);
  ASSERT_EQ(s.text->text, "64 FPS");
  // At 1/32 s a frame the wait has run 4/32 = 0.125 s after four frames, 0.15625 s after five.
  for (int i = 0; i < 4; ++i) s.scene.RunFrame(1.0f / 32);
  EXPECT_EQ(s.text->text, "64 FPS") << "still waiting";
  s.scene.RunFrame(1.0f / 32);
  EXPECT_EQ(s.text->text, "32 FPS");
  EXPECT_EQ(s.counter->fps(), 32);

  // Paused: game time stands still, so the wait never ends and the display stays.
  s.scene.time().SetTimeScale(0);
  for (int i = 0; i < 100; ++i) s.scene.RunFrame(1.0f / 8);
  EXPECT_EQ(s.text->text, "32 FPS");
  EXPECT_EQ(s.text->color, kHigh);
  // Resumed, the reading comes from the one frame that ends the wait: 0.125 s of it has
  // passed after four frames of 1/32, and a frame of 1/8 s then ends it and reads 8.
  s.scene.time().SetTimeScale(1);
  for (int i = 0; i < 4; ++i) s.scene.RunFrame(1.0f / 32);
  s.scene.RunFrame(1.0f / 8);
  EXPECT_EQ(s.text->text, "8 FPS");
  EXPECT_EQ(s.text->color, kPoor);
}

TEST(FPSCounter, WithoutItsTextItMeasuresAndWarnsOnce) {
  CounterScene s;
  s.counter->fpsText = nullptr;
  s.scene.RunFrame(0.25f);
  for (int i = 0; i < 20; ++i) s.scene.RunFrame(0.25f);
  EXPECT_EQ(s.counter->fps(), 4);
  ASSERT_EQ(s.scene.Service<AuthoringWarnings>().lines().size(), 1u);
  EXPECT_NE(s.scene.Service<AuthoringWarnings>().lines()[0].find("fpsText"), std::string::npos);
}

}  // namespace
}  // namespace cagebreak
