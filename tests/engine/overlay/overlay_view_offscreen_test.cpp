// The overlay drawn for real (Dear ImGui over GL, offscreen): it covers its side of the frame,
// leaves the rest of the game's picture alone, and F1 takes it away entirely.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdlib>

#include "engine/core/scene.h"
#include "engine/overlay/dev_overlay.h"
#include "engine/overlay/overlay_view.h"
#include "engine/render/camera.h"
#include "engine/render/screenshot.h"
#include "tests/engine/render/offscreen_view.h"

// Mesa's GL driver keeps a few blocks for the life of the process (see the render tests).
extern "C" int __lsan_is_turned_off() { return 1; }

namespace cb {
namespace {

const Color kSky{0.2f, 0.4f, 0.8f, 1};

bool IsSky(const uint8_t* px) {
  auto near = [](uint8_t v, float f) { return std::abs(v - static_cast<int>(f * 255 + 0.5f)) <= 6; };
  return near(px[0], kSky.r) && near(px[1], kSky.g) && near(px[2], kSky.b);
}

// Share of the pixels in [x0, x1) x [y0, y1) (y from the bottom) that show the sky.
double SkyShare(const RgbaImage& image, int x0, int x1, int y0, int y1) {
  int sky = 0, all = 0;
  for (int y = y0; y < y1; y += 4)
    for (int x = x0; x < x1; x += 4, ++all) sky += IsSky(image.At(x, y)) ? 1 : 0;
  return static_cast<double>(sky) / all;
}

TEST(OverlayView, DrawsOverItsSideOfTheFrameAndF1HidesIt_Offscreen) {
  constexpr int kWidth = 720, kHeight = 960;  // wider than the overlay's 520 pixels
  GameView view(OffscreenWindow(kWidth, kHeight));
  Scene scene;
  Camera& camera = scene.CreateObject("Main Camera").AddComponent<Camera>();
  camera.sceneObject().SetTag("MainCamera");
  camera.backgroundColor = kSky;
  for (int i = 0; i < 30; ++i) scene.CreateObject("Crate " + std::to_string(i));
  DevOverlay overlay(scene);
  overlay.Select(&camera.sceneObject());
  OverlayView overlayView(view.window(), overlay);

  view.Render(scene);
  overlayView.Draw();
  const RgbaImage shown = ReadFramebuffer(kWidth, kHeight);
  EXPECT_LT(SkyShare(shown, 0, 500, 0, kHeight), 0.2);            // its three windows
  EXPECT_GT(SkyShare(shown, 560, kWidth, 0, kHeight), 0.99);      // the game's picture beside them

  SDL_Event f1{};
  f1.type = SDL_KEYDOWN;
  f1.key.keysym.scancode = SDL_SCANCODE_F1;
  EXPECT_TRUE(overlayView.HandleEvent(f1));  // the game never sees F1 in a --dev run
  EXPECT_FALSE(overlay.visible());
  view.Render(scene);
  overlayView.Draw();
  const RgbaImage hidden = ReadFramebuffer(kWidth, kHeight);
  EXPECT_GT(SkyShare(hidden, 0, kWidth, 0, kHeight), 0.99);
}

}  // namespace
}  // namespace cb
