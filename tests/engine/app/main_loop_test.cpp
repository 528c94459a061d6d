// The main loop: input is fed before each frame and every callback of that frame sees it;
// the frame's passes run in order; the loop stops between frames at its limit or a request.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/main_loop.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

namespace cb {
namespace {

// Logs "<frame> <pass> <pointer state>" for every pass of every frame, and for a routine
// that resumes each frame.
class FrameRecorder : public Component {
  CB_COMPONENT(FrameRecorder, Component)
 public:
  std::vector<std::string>* log = nullptr;

  void Start() override {
    Write("start");
    StartRoutine(EveryFrame());
  }
  void FixedUpdate() override { Write("fixed"); }
  void Update() override { Write("update"); }
  void LateUpdate() override { Write("late"); }
  void OnApplicationQuit() override { Write("quit"); }

 private:
  Routine EveryFrame() {
    for (;;) {
      co_await NextFrame();
      Write("routine");
    }
  }
  void Write(const char* pass) {
    const Input& in = scene().Service<Input>();
    std::string state;
    if (in.PointerDown()) state += " down";
    if (in.PointerHeld()) state += " held";
    if (in.PointerUp()) state += " up";
    if (in.KeyDown(Key::E)) state += " E";
    log->push_back(std::to_string(scene().time().frameCount()) + " " + pass + state);
  }
};
void FrameRecorder::Describe(TypeBuilder<FrameRecorder>&) {}

TEST(MainLoop, InputIsFedBeforeEachFrameAndSeenByEveryPassOfIt) {
  std::vector<std::string> log;
  Scene scene;
  scene.CreateObject("recorder").AddComponent<FrameRecorder>().log = &log;
  ScriptedInput script(ParseInputScript("frame 2 press 1 1\nframe 3 release\nframe 3 key E\n", "loop.txt"));

  LoopOptions options;
  options.frameTime = 0.02f;  // one physics step per frame at the default 0.02 s step
  options.frames = 3;
  EXPECT_EQ(RunMainLoop(scene, &script, options), LoopEnd::Limit);
  scene.Quit();

  const std::vector<std::string> expected = {
      "1 start",        "1 fixed",       "1 update",       "1 late",
      "2 fixed down held", "2 update down held", "2 routine down held", "2 late down held",
      "3 fixed up E",   "3 update up E", "3 routine up E", "3 late up E",
      "3 quit up E",  // quitting comes after frame 3 and still reads it
  };
  EXPECT_EQ(log, expected);
}

TEST(MainLoop, StopsAtItsLimitBetweenFrames) {
  struct Case {
    std::optional<long long> frames;
    std::optional<double> seconds;
    float frameTime;
    long long expectedFrames;
  };
  const Case cases[] = {
      {0, {}, 1 / 60.f, 0},
      {7, {}, 1 / 60.f, 7},
      {{}, 0.0, 1 / 60.f, 0},
      {{}, 5.0, 1 / 60.f, 300},  // 300 float frame times overshoot 5 s by a hair
      {{}, 2.1, 0.7f, 3},         // 0.7f is below 0.7: three still reach 2.1 s
      {{}, 1.0, 0.3f, 4},         // the frame that passes 1 s is the last
  };
  for (const Case& c : cases) {
    Scene scene;
    LoopOptions options;
    options.frameTime = c.frameTime;
    options.frames = c.frames;
    options.seconds = c.seconds;
    EXPECT_EQ(RunMainLoop(scene, nullptr, options), LoopEnd::Limit);
    EXPECT_EQ(scene.time().frameCount(), c.expectedFrames)
        << "frames " << c.frames.value_or(-1) << " seconds " << c.seconds.value_or(-1) << " dt " << c.frameTime;
  }
}

// A clock a test moves: each frame's work takes the time the test says, and sleeping jumps.
class StagedClock : public FrameClock {
 public:
  double Now() const override { return now; }
  void SleepUntil(double seconds) override { now = std::max(now, seconds); }
  double now = 100.0;
};

class FixedStepCounter : public Component {
  CB_COMPONENT(FixedStepCounter, Component)
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};
void FixedStepCounter::Describe(TypeBuilder<FixedStepCounter>&) {}

TEST(MainLoop, RealTimeFramesFollowTheWallClockClampedAndPacedWhileHeadlessOnesStayFixed) {
  // How long each frame's work (drawing included) takes on the wall clock.
  const std::vector<double> work = {0.001, 0.05, 0.5, 0.03, 0.001};
  for (bool realTime : {true, false}) {
    Scene scene;
    FixedStepCounter& counter = scene.CreateObject("physics").AddComponent<FixedStepCounter>();
    StagedClock clock;
    std::vector<float> frameTimes;
    LoopOptions options;
    options.frames = static_cast<long long>(work.size());
    options.realTime = realTime;
    options.clock = &clock;
    options.afterFrame = [&] {
      frameTimes.push_back(scene.time().unscaledDeltaTime());
      clock.now += work[frameTimes.size() - 1];
    };
    RunMainLoop(scene, nullptr, options);

    std::vector<float> expected(work.size(), 1 / 60.f);
    if (realTime)  // first frame, paced to 1/60, slow, stalled (clamped), slow
      expected = {1 / 60.f, 1 / 60.f, 0.05f, 0.1f, 0.03f};
    ASSERT_EQ(frameTimes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
      EXPECT_NEAR(frameTimes[i], expected[i], 1e-5) << (realTime ? "real time" : "headless") << " frame " << i + 1;
    // Physics still steps at 0.02 s of game time, however the frames were cut.
    double gameTime = 0;
    for (float t : expected) gameTime += t;
    EXPECT_EQ(counter.steps, static_cast<int>(gameTime / 0.02 + 1e-6)) << (realTime ? "real time" : "headless");
  }
}

TEST(MainLoop, QuitRequestsEndTheRunBeforeTheNextFrame) {
  Scene scene;
  LoopOptions options;  // no limit
  int asked = 0;
  EXPECT_EQ(RunMainLoop(scene, nullptr, options, [&] { return ++asked > 4; }), LoopEnd::QuitRequested);
  EXPECT_EQ(scene.time().frameCount(), 4);

  struct ClosingWindow : InputSource {
    int frames = 0;
    void Feed(Input&, const FrameStamp&) override { ++frames; }
    bool QuitRequested() const override { return frames >= 2; }
  } window;
  Scene other;
  EXPECT_EQ(RunMainLoop(other, &window, options), LoopEnd::SourceQuit);
  EXPECT_EQ(other.time().frameCount(), 2);
}

}  // namespace
}  // namespace cb
