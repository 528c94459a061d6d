// A scene file with cameras, light, renderers and UI loads through the components'
// descriptions, its button works from a pointer press, and it draws as laid out (offscreen).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/mesh/register.h"
#include "engine/render/camera_shake.h"
#include "engine/render/register.h"
#include "engine/render/screenshot.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/register.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/render/offscreen_view.h"

namespace cb {
namespace {

// Takes the expected colour as bytes, unlike a Color with channels from 0 to 1.
bool Near(const uint8_t* px, int r, int g, int b, int tolerance = 8) {
  return std::abs(px[0] - r) <= tolerance && std::abs(px[1] - g) <= tolerance && std::abs(px[2] - b) <= tolerance;
}

// The scene is given a pointer to assets, so it is declared last: members are destroyed in reverse
// order, and the scene goes while the library and the type registry still exist.
struct HudScene {
  TypeRegistry types;
  AssetLibrary assets{"assets"};
  std::unique_ptr<Scene> scene;
  HudScene() {
    RegisterMeshTypes(types);
    RegisterUITypes(types);
    RegisterRenderTypes(types);
    RegisterMeshAssets(assets);
    RegisterUIAssets(assets);
    RegisterRenderAssets(assets);
    Scene::Options o;
    o.assets = &assets;
    scene = std::make_unique<Scene>(o);
    scene->Service<Input>();
    // The types and asset loaders above must be registered before this call, because the file
    // refers to them by name. The path is resolved against the working directory, so the tests
    // have to run from the folder that contains tests/.
    LoadSceneFile(*scene, types, std::filesystem::absolute("tests/fixtures/render/hud.json").string());
  }
};

TEST(HudSceneFile, TheButtonShakesTheCameraWhenPressed) {
  HudScene hud;
  Input& input = hud.scene->Service<Input>();
  UIButton* button = hud.scene->FindComponent<UIButton>();
  ASSERT_NE(button, nullptr);
  // The point is in screen pixels with y up, and is the spot where the drawing test below finds
  // the button's colour. A pushed event takes effect in the next RunFrame.
  input.Push(InputEvent::Press({270, 120}));
  hud.scene->RunFrame(1.0f / 60);
  EXPECT_EQ(hud.scene->Service<CameraShake>().liveImpulses(), 1u);
  // The release ends the first press so that the second counts as a new one. The first impulse is
  // still alive a frame later, so the count stays at 1 rather than falling to 0.
  input.Push(InputEvent::Release({270, 120}));
  input.Push(InputEvent::Press({20, 20}));
  hud.scene->RunFrame(1.0f / 60);
  EXPECT_EQ(hud.scene->Service<CameraShake>().liveImpulses(), 1u) << "a press beside it does nothing";
}

TEST(HudSceneFile, DrawsTheCrateTheBarTheTitleAndTheButton_Offscreen) {
  GameView view(OffscreenWindow(540, 960));
  HudScene hud;
  hud.scene->RunFrame(1.0f / 60);
  view.Render(*hud.scene);
  RgbaImage image = ReadFramebuffer(540, 960);
  EXPECT_TRUE(Near(image.At(270, 120), 255, 204, 0)) << "the button";
  EXPECT_TRUE(Near(image.At(10, 500), 51, 102, 204)) << "the background";
  const uint8_t* crate = image.At(270, 520);  // the crate's centre, 3.4 degrees above the view axis
  EXPECT_GT(crate[0], 200);
  EXPECT_LT(crate[1], 30) << "a red-tinted crate in the middle";
  // The two probes sit 50 px to either side of the middle, x = 270, where a half-filled bar ends.
  EXPECT_TRUE(Near(image.At(220, 675), 0, 255, 0)) << "the health bar's filled left half";
  EXPECT_TRUE(Near(image.At(320, 675), 51, 102, 204)) << "its empty right half";
  int titlePixels = 0;
  // Each matching pixel adds 1. Asking for both green and blue above 200 rules out the background,
  // whose green is 102, and the button's yellow, whose blue is 0.
  for (int x = 20; x < 520; ++x)
    for (int y = 880; y < 960; ++y) titlePixels += image.At(x, y)[1] > 200 && image.At(x, y)[2] > 200;
  EXPECT_GT(titlePixels, 500) << "white title text at the top";
  EXPECT_EQ(view.lastDrawList().ui.batches.size(), 3u) << "world bar, then title glyphs, then the button";
  EXPECT_TRUE(view.lastDrawList().ui.batches[0].worldSpace);
}

}  // namespace
}  // namespace cb
