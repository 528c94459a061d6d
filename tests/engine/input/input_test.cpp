// The Input service's per-frame rules: what a frame sees after presses, releases and taps,
// and that "this frame" flags last exactly one frame.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/input/input.h"

namespace cb {
namespace {

// Pushes events into a scene's Input service, runs a frame and compares the down, held and up
// flags as one value, so a failure in any of the three shows. Push queues the change of flags and
// RunFrame makes it visible, hence the order of push, run, check in these tests. Down and up last
// one frame, while held stays until the release.
struct Seen {
  bool down, held, up;
  bool operator==(const Seen&) const = default;
};
Seen Pointer(const Input& in) { return {in.PointerDown(), in.PointerHeld(), in.PointerUp()}; }
Seen KeyState(const Input& in, Key k) { return {in.KeyDown(k), in.KeyHeld(k), in.KeyUp(k)}; }

// Events pushed between frames belong to the next frame; reads after RunFrame describe the
// frame just run.
TEST(Input, PressHoldReleaseAcrossFrames) {
  Scene scene;
  Input& in = scene.Service<Input>();
  in.Push(InputEvent::Press({10, 20}));
  scene.RunFrame(1 / 60.f);
  EXPECT_EQ(Pointer(in), (Seen{true, true, false}));
  EXPECT_EQ(in.PointerPosition(), Vec2(10, 20));
  scene.RunFrame(1 / 60.f);
  EXPECT_EQ(Pointer(in), (Seen{false, true, false})) << "down lasts one frame, held stays";
  in.Push(InputEvent::Move({30, 40}));
  // The position follows a pushed move at once, before any frame runs; only the flags wait for
  // RunFrame.
  EXPECT_EQ(in.PointerPosition(), Vec2(30, 40));
  in.Push(InputEvent::Release({35, 45}));
  scene.RunFrame(1 / 60.f);
  EXPECT_EQ(Pointer(in), (Seen{false, false, true}));
  EXPECT_EQ(in.PointerPosition(), Vec2(35, 45));
  scene.RunFrame(1 / 60.f);
  EXPECT_EQ(Pointer(in), (Seen{false, false, false}));
}

TEST(Input, TapWithinOneFrameIsSeenDownHeldAndUp) {
  Scene scene;
  Input& in = scene.Service<Input>();
  in.Push(InputEvent::Press({1, 2}));
  in.Push(InputEvent::Release({1, 2}));
  scene.RunFrame(1 / 60.f);
  // Both events fall before the same frame, so held is reported too, although the pointer is
  // already up. Code that looks only at held still notices the tap.
  EXPECT_EQ(Pointer(in), (Seen{true, true, true}));
  scene.RunFrame(1 / 60.f);
  EXPECT_EQ(Pointer(in), (Seen{false, false, false}));
}

TEST(Input, RepeatedPressOnlyMovesAndStrayReleaseIsIgnored) {
  Scene scene;
  Input& in = scene.Service<Input>();
  // Nothing is pressed yet, so this release must not produce an up.
  in.Push(InputEvent::Release({5, 5}));
  scene.RunFrame(1 / 60.f);
  EXPECT_EQ(Pointer(in), (Seen{false, false, false}));
  in.Push(InputEvent::Press({1, 1}));
  scene.RunFrame(1 / 60.f);
  // No release came between, so the pointer stays held and down is not raised again, but the new
  // position is taken.
  in.Push(InputEvent::Press({7, 8}));
  scene.RunFrame(1 / 60.f);
  EXPECT_EQ(Pointer(in), (Seen{false, true, false})) << "a second press is not a new press";
  EXPECT_EQ(in.PointerPosition(), Vec2(7, 8));
}

TEST(Input, KeysFollowThePointerRulesAndStaySeparate) {
  Scene scene;
  Input& in = scene.Service<Input>();
  in.Push(InputEvent::KeyDown(Key::E));
  scene.RunFrame(1 / 60.f);
  EXPECT_EQ(KeyState(in, Key::E), (Seen{true, true, false}));
  EXPECT_EQ(KeyState(in, Key::R), (Seen{false, false, false}));
  scene.RunFrame(1 / 60.f);
  EXPECT_EQ(KeyState(in, Key::E), (Seen{false, true, false}));
  in.Push(InputEvent::KeyDown(Key::E));
  in.Push(InputEvent::KeyUp(Key::E));
  in.Push(InputEvent::KeyUp(Key::F11));
  scene.RunFrame(1 / 60.f);
  // Compare the pointer tap, which reads true for all three: here the key was held beforehand, so
  // the repeated KeyDown adds nothing and only the release counts.
  EXPECT_EQ(KeyState(in, Key::E), (Seen{false, false, true})) << "auto-repeat of a held key is not a new press";
  EXPECT_EQ(KeyState(in, Key::F11), (Seen{false, false, false}));
}

// Services read input at their own points of the frame; all of them see the frame's state,
// however they are ordered against the Input service.
TEST(Input, EveryServiceSeesTheFramesStateAtEveryPoint) {
  struct Reader : SceneService {
    using SceneService::SceneService;
    std::vector<bool> seen;
    // The three hooks sample the start, middle and end of a frame, each adding one entry to seen.
    void FrameBegin() override { Read(); }
    void AfterUpdate() override { Read(); }
    void FrameEnd() override { Read(); }
    void Read() { seen.push_back(scene().Service<Input>().PointerDown()); }
  };
  Scene scene;
  Reader& before = scene.Service<Reader>();  // created before the Input service
  Input& in = scene.Service<Input>();
  in.Push(InputEvent::Press({1, 1}));
  scene.RunFrame(1 / 60.f);
  // A false first entry would mean the press became visible only after an earlier service had
  // begun its frame.
  EXPECT_EQ(before.seen, (std::vector<bool>{true, true, true}));
}

TEST(Input, ScreenSizeDefaultsToPortraitPhone) {
  Scene scene;
  Input& in = scene.Service<Input>();
  EXPECT_EQ(in.screenWidth(), 540);
  EXPECT_EQ(in.screenHeight(), 960);
  // Each side is raised to at least 1 separately, so 0 and -3 both become 1.
  in.SetScreenSize(0, -3);
  EXPECT_EQ(in.screenSize(), Vec2(1, 1));
}

TEST(Key, NamesRoundTripIgnoringCase) {
  for (int i = 0; i < kKeyCount; ++i) {
    const Key k = static_cast<Key>(i);
    // Every value below kKeyCount must have a name that leads back to it, so two keys sharing a
    // name would fail here.
    EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
  }
  EXPECT_EQ(KeyFromName("e"), Key::E);
  EXPECT_EQ(KeyFromName("escape"), Key::Escape);
  EXPECT_EQ(KeyFromName("f11"), Key::F11);
  EXPECT_EQ(KeyFromName("7"), Key::Digit7);
  // An unknown or empty name gives a result that tests false, not some default key.
  EXPECT_FALSE(KeyFromName("F13"));
  EXPECT_FALSE(KeyFromName(""));
}

}  // namespace
}  // namespace cb
