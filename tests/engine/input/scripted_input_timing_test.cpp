// A script run against a real scene: which frame each event lands in, as a component's Update
// sees it, for frame-numbered and second-timed lines.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

namespace cb {
namespace {

// Writes one line per frame in which anything is pressed, held or released.
class InputProbe : public Component {
  CB_COMPONENT(InputProbe, Component)
 public:
  std::vector<std::string>* log = nullptr;
  void Update() override {
    const Input& in = scene().Service<Input>();
    std::string s;
    if (in.PointerDown()) s += " down";
    if (in.PointerHeld()) s += " held";
    if (in.PointerUp()) s += " up";
    if (in.PointerDown() || in.PointerHeld() || in.PointerUp()) {
      char at[48];
      std::snprintf(at, sizeof at, "@%g,%g", in.PointerPosition().x, in.PointerPosition().y);
      s += at;
    }
    for (Key k : {Key::E, Key::R}) {
      if (in.KeyDown(k)) s += " " + std::string(KeyName(k)) + "-down";
      else if (in.KeyHeld(k)) s += " " + std::string(KeyName(k)) + "-held";
      if (in.KeyUp(k)) s += " " + std::string(KeyName(k)) + "-up";
    }
    if (!s.empty() && log) log->push_back(std::to_string(scene().time().frameCount()) + ":" + s);
  }
};
void InputProbe::Describe(TypeBuilder<InputProbe>&) {}

std::vector<std::string> RunScript(const char* script, float dt, int frames) {
  std::vector<std::string> log;
  Scene scene;
  Input& input = scene.Service<Input>();
  scene.CreateObject("probe").AddComponent<InputProbe>().log = &log;
  ScriptedInput source(ParseInputScript(script, "timing.txt"));
  for (int i = 0; i < frames; ++i) {
    const FrameStamp next{scene.time().frameCount() + 1, scene.time().unscaledTime() + dt};
    source.Feed(input, next);
    scene.RunFrame(dt);
  }
  EXPECT_TRUE(source.finished());
  return log;
}

TEST(ScriptedInputTiming, FrameNumberedEventsLandInTheirFrame) {
  const auto log = RunScript(
      "frame 2 press 270 480\n"
      "frame 3 move 300 480\n"
      "frame 5 release\n"
      "frame 6 key E\n"
      "frame 7 keydown R\n"
      "frame 9 keyup R\n"
      "frame 10 press 5 6\n"
      "frame 10 release 7 8\n",
      1 / 60.f, 12);
  const std::vector<std::string> expected = {
      "2: down held@270,480",
      "3: held@300,480",
      "4: held@300,480",
      "5: up@300,480",  // a bare release comes up where the pointer is
      "6: E-down",
      "7: E-up R-down",  // a tapped key comes up in the next frame
      "8: R-held",
      "9: R-up",
      "10: down held up@7,8",  // a tap inside one frame is seen whole
  };
  EXPECT_EQ(log, expected);
}

TEST(ScriptedInputTiming, SecondTimedEventsLandInTheFrameThatReachesThem) {
  // At 60 frames per second frame N ends at N/60 s: 0 is frame 1, 0.5 is frame 30 exactly
  // (not 31, though the float frame times add up a hair differently), 0.51 is frame 31.
  EXPECT_EQ(RunScript("at 0 key E\nat 0.5 key R\nat 0.51 press 1 1", 1 / 60.f, 32),
            (std::vector<std::string>{"1: E-down", "2: E-up", "30: R-down", "31: down held@1,1 R-up",
                                      "32: held@1,1"}));
  // 0.7 is just below 0.7 in single precision: three frames must still reach 2.1 s.
  EXPECT_EQ(RunScript("at 2.1 key E", 0.7f, 4), (std::vector<std::string>{"3: E-down", "4: E-up"}));
}

TEST(ScriptedInputTiming, SameFrameEventsApplyInFileOrderWhateverTheirTiming) {
  // "at 0.05" is due in frame 3 at 60 fps, like "frame 3": the file order decides.
  EXPECT_EQ(RunScript("frame 3 press 1 1\nat 0.05 release 2 2\n", 1 / 60.f, 4),
            (std::vector<std::string>{"3: down held up@2,2"}));
  EXPECT_EQ(RunScript("at 0.05 release 2 2\nframe 3 press 1 1\n", 1 / 60.f, 4),
            (std::vector<std::string>{"3: down held@1,1", "4: held@1,1"}));
}

}  // namespace
}  // namespace cb
