// Pause: a paused frame stands game time and physics still whatever the time scale, the game
// reads no input while the menus still do, and no press or release is lost or stuck across it.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/input/input.h"

namespace cb {
namespace {

constexpr float kDt = 1 / 60.f;

TEST(Pause, TakesEffectAtTheNextFrameAndFreezesGameTimeApartFromTheScale) {
  Scene scene;
  scene.RunFrame(kDt);
  scene.time().SetTimeScale(2);
  scene.time().RequestPause(true);
  EXPECT_FALSE(scene.time().paused()) << "the frame already run keeps its state";
  const double before = scene.time().time();
  scene.RunFrame(kDt);
  scene.RunFrame(kDt);
  EXPECT_TRUE(scene.time().paused());
  EXPECT_EQ(scene.time().deltaTime(), 0.0f);
  EXPECT_EQ(scene.time().time(), before);
  EXPECT_NEAR(scene.time().unscaledTime(), 3 * kDt, 1e-6) << "run time goes on, so --seconds still ends";
  scene.time().SetTimeScale(1);  // the game's own speed keys do not end a pause
  scene.RunFrame(kDt);
  EXPECT_TRUE(scene.time().paused());
  scene.time().RequestPause(false);
  scene.RunFrame(kDt);
  EXPECT_NEAR(scene.time().time(), before + kDt, 1e-9);
}

struct Seen {
  bool down, held, up;
  bool operator==(const Seen&) const = default;
};
Seen Pointer(const Input& in) { return {in.PointerDown(), in.PointerHeld(), in.PointerUp()}; }

TEST(Pause, TheGameSeesNoInputWhileTheMenusDo) {
  Scene scene;
  Input& in = scene.Service<Input>();
  scene.time().RequestPause(true);
  in.Push(InputEvent::Press({5, 5}));
  in.Push(InputEvent::KeyDown(Key::W));
  in.Push(InputEvent::Stick({0, 1}));
  scene.RunFrame(kDt);
  EXPECT_EQ(Pointer(in), (Seen{false, false, false}));
  EXPECT_FALSE(in.KeyHeld(Key::W));
  EXPECT_EQ(in.Stick(), Vec2{});
  EXPECT_TRUE(in.PointerDownEvenPaused());
  EXPECT_TRUE(in.KeyDownEvenPaused(Key::W));
}

TEST(Pause, APressMadeWhilePausedStaysTheMenusAndAReleaseDuringItReachesTheGame) {
  Scene scene;
  Input& in = scene.Service<Input>();
  // Steering when the pause comes, let go during it: the game sees the release right after.
  in.Push(InputEvent::Press({1, 1}));
  in.Push(InputEvent::KeyDown(Key::A));
  scene.RunFrame(kDt);
  scene.time().RequestPause(true);
  scene.RunFrame(kDt);
  in.Push(InputEvent::Release({1, 1}));
  in.Push(InputEvent::KeyUp(Key::A));
  scene.RunFrame(kDt);
  // The tap on Resume: pressed in the last paused frame (its button ends the pause), held
  // into the game's.
  in.Push(InputEvent::Press({9, 9}));
  scene.RunFrame(kDt);
  EXPECT_TRUE(scene.time().paused());
  scene.time().RequestPause(false);
  scene.RunFrame(kDt);
  EXPECT_FALSE(scene.time().paused());
  EXPECT_EQ(Pointer(in), (Seen{false, false, true})) << "the old finger came up; the Resume tap is not held";
  EXPECT_TRUE(in.KeyUp(Key::A));
  EXPECT_FALSE(in.KeyHeld(Key::A));
  scene.RunFrame(kDt);
  EXPECT_EQ(Pointer(in), (Seen{false, false, false}));
  in.Push(InputEvent::Release({9, 9}));
  in.Push(InputEvent::Press({7, 7}));
  scene.RunFrame(kDt);
  EXPECT_EQ(Pointer(in), (Seen{true, true, false})) << "a fresh press after the pause is the game's";
}

TEST(Pause, ATapTakenByAMenuIsNeverTheGamesNorIsItsRelease) {
  Scene scene;
  Input& in = scene.Service<Input>();
  in.Push(InputEvent::Press({3, 3}));
  scene.RunFrame(kDt);
  in.TakePointerPressFromGame();
  EXPECT_EQ(Pointer(in), (Seen{false, false, false}));
  EXPECT_TRUE(in.PointerDownEvenPaused());
  in.Push(InputEvent::Release({3, 3}));
  scene.RunFrame(kDt);
  EXPECT_EQ(Pointer(in), (Seen{false, false, false}));
}

}  // namespace
}  // namespace cb
