// The main loop: input is fed before each frame and every callback of that frame sees it;
// the frame's passes run in order; the loop stops between frames at its limit or a request.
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
