// The window's input source, fed with SDL events as the window would deliver them: mouse and
// first finger as the primary pointer in screen pixels (y up), keys, and the quit requests.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/sdl_input_source.h"
#include "engine/render/window.h"
#include "tests/engine/render/offscreen_view.h"

namespace cb {
namespace {

// The source is built from the window, so window must stay declared before it.
struct SdlInputFixture : ::testing::Test {
  Window window{OffscreenWindow(540, 960)};
  SdlInputSource source{window};
  Scene scene;
  Input& input = scene.Service<Input>();

  // SDL has one event queue for the whole process. Emptying it drops what creating the window or
  // an earlier test left behind, so a test sees only its own events.
  SdlInputFixture() { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }
  // Feed has to run before RunFrame, so that events queued by the test count in the frame whose
  // state is then checked.
  void Frame() {
    source.Feed(input, {});
    scene.RunFrame(1.0f / 60);
  }
  // SDL_Event is a union, so the type decides whether the motion or the button member may be
  // filled in. Here y is SDL's, counted down from the top.
  void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  // Finger positions are fractions of the window from 0 to 1, not pixels, with y again counted
  // from the top.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
};

TEST_F(SdlInputFixture, MouseIsThePointerWithYUp_Offscreen) {
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  Frame();
  EXPECT_TRUE(input.PointerDown());
  // The window is 960 px tall, so y = 960 - 20 = 940.
  EXPECT_EQ(input.PointerPosition(), (Vec2{10, 940}));
  Mouse(SDL_MOUSEMOTION, 100, 960);
  Frame();
  EXPECT_TRUE(input.PointerHeld());
  // PointerDown is true only in the frame of the press, while PointerHeld lasts until the release.
  EXPECT_FALSE(input.PointerDown());
  EXPECT_EQ(input.PointerPosition(), (Vec2{100, 0}));
  Mouse(SDL_MOUSEBUTTONUP, 100, 960);
  Frame();
  EXPECT_TRUE(input.PointerUp());
  EXPECT_FALSE(input.PointerHeld());
}

TEST_F(SdlInputFixture, OnlyTheFirstFingerIsThePointer_Offscreen) {
  Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
  Frame();
  EXPECT_TRUE(input.PointerDown());
  // 0.5 x 540 = 270, and a quarter of the way down is 960 x (1 - 0.25) = 720.
  EXPECT_EQ(input.PointerPosition(), (Vec2{270, 720}));
  Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
  Finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
  Frame();
  EXPECT_TRUE(input.PointerHeld()) << "the second finger neither moves nor releases it";
  EXPECT_EQ(input.PointerPosition(), (Vec2{270, 720}));
  Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  Frame();
  EXPECT_TRUE(input.PointerUp());
}

TEST_F(SdlInputFixture, KeysAndQuitRequests_Offscreen) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  // Only the scancode is set, so the mapping to Key::E has to go by the key's position and not by
  // its symbol.
  key.key.keysym.scancode = SDL_SCANCODE_E;
  SDL_PushEvent(&key);
  Frame();
  EXPECT_TRUE(input.KeyDown(Key::E));
  key.type = SDL_KEYUP;
  SDL_PushEvent(&key);
  Frame();
  EXPECT_TRUE(input.KeyUp(Key::E));
  EXPECT_FALSE(source.QuitRequested());

  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  SDL_PushEvent(&background);
  Frame();
  EXPECT_TRUE(source.QuitRequested()) << "going to the background quits through the save";
}

TEST_F(SdlInputFixture, ClosingTheWindowQuitsAndAResizeChangesTheScreen_Offscreen) {
  SDL_SetWindowSize(window.sdl(), 600, 800);
  Frame();
  EXPECT_EQ(input.screenSize(), (Vec2{600, 800})) << "the UI and the pointer follow the window";
  Mouse(SDL_MOUSEBUTTONDOWN, 0, 0);
  Frame();
  // The flip must use the new height: 800 - 0 = 800, where the old one would give 960.
  EXPECT_EQ(input.PointerPosition(), (Vec2{0, 800}));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Frame();
  EXPECT_TRUE(source.QuitRequested());
}

}  // namespace
}  // namespace cb
