// Rendering through real GL under SDL's offscreen driver: small fixture scenes drawn and read
// back, checked with tolerances (positions within a few pixels, colours within a few steps).
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "engine/core/scene.h"
#include "engine/mesh/primitives.h"
#include "engine/mesh/renderer.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/screenshot.h"
#include "engine/ui/image_asset.h"
#include "engine/ui/register.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "tests/engine/render/offscreen_view.h"

// Mesa's GL driver is unloaded before LeakSanitizer looks, so the few blocks it keeps for the
// life of the process show up as leaks with no symbols; nothing of ours can be told from
// them. Leak checking is off for this GL test binary only (AddressSanitizer's other checks
// stay on); the engine's own code is leak-checked by the headless tests.
extern "C" int __lsan_is_turned_off() { return 1; }

namespace cb {
namespace {

const Color kSky{0.2f, 0.4f, 0.8f, 1};

// Adding 0.5 before the cast rounds to the nearest byte, so 0.2 becomes 51. Alpha is not compared.
bool Near(const uint8_t* px, Color c, int tolerance = 6) {
  auto ok = [&](uint8_t v, float f) { return std::abs(v - static_cast<int>(f * 255 + 0.5f)) <= tolerance; };
  return ok(px[0], c.r) && ok(px[1], c.g) && ok(px[2], c.b);
}

// One window serves all tests of a suite, while the scene is new for each test. The derived UI
// fixture forms a suite of its own, so setup and teardown run again for it, and the pointer is
// reset to null in between.
struct RenderFixture : ::testing::Test {
  static GameView* view;
  static void SetUpTestSuite() { view = new GameView(OffscreenWindow(270, 480)); }
  static void TearDownTestSuite() {
    delete view;
    view = nullptr;
  }

  Scene scene;
  // This initializer uses scene, so scene must stay declared above it; members are initialized in
  // declaration order.
  Camera& camera = scene.CreateObject("Main Camera").AddComponent<Camera>();
  std::shared_ptr<Material> red = std::make_shared<Material>();
  std::shared_ptr<Mesh> box = MakeBox();

  RenderFixture() {
    camera.sceneObject().SetTag("MainCamera");
    camera.transform().SetPosition({0, 0, -5});
    camera.backgroundColor = kSky;
    red->color = Color::Red();
    // Unlit keeps the drawn colour equal to the material colour, so pixel checks need no light in
    // the scene.
    red->shading = ShadingMode::Unlit;
  }
  MeshRenderer& Box(Vec3 at, std::shared_ptr<Material> material) {
    SceneObject& o = scene.CreateObject("Box");
    o.transform().SetPosition(at);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.mesh = AssetRef<Mesh>(box);
    r.SetMaterial(AssetRef<Material>(material));
    return r;
  }
  // The pixels are read right after rendering, at the window's drawable size, so the image always
  // belongs to the frame just drawn.
  RgbaImage Draw() {
    view->Render(scene);
    Vec2 s = view->window().drawableSize();
    return ReadFramebuffer(static_cast<int>(s.x), static_cast<int>(s.y));
  }
};
GameView* RenderFixture::view = nullptr;

TEST_F(RenderFixture, RedBoxIsWhereTheCameraSeesIt_Offscreen) {
  MeshRenderer& r = Box({0, 0, 0}, red);
  RgbaImage image = Draw();
  ASSERT_EQ(image.width, 270);
  EXPECT_TRUE(Near(image.At(135, 240), Color::Red())) << "the box is in the middle";
  EXPECT_TRUE(Near(image.At(5, 5), kSky)) << "the corners show the background";
  // At distance 4.5 the 1-unit face spans 1 / (2 * 4.5 * tan 30) of the height: ~92 px.
  EXPECT_TRUE(Near(image.At(135, 240 + 40), Color::Red()));
  // Half of 92 px is 46, so the upper edge is near y = 286: 280 is still on the box and 292 is
  // already sky.
  EXPECT_TRUE(Near(image.At(135, 240 + 52), kSky));

  r.transform().SetPosition({1.5f, 0, 0});  // +x is right on the screen
  image = Draw();
  EXPECT_TRUE(Near(image.At(135, 240), kSky));
  // At about 92 px per unit the front face now begins 92 px right of the centre and runs past the
  // window's edge at 135 px, so an offset of 125 px hits it.
  EXPECT_TRUE(Near(image.At(135 + 125, 240), Color::Red()));

  r.tint = {0, 0, 0, 1};  // a death tint multiplies the material colour
  image = Draw();
  EXPECT_TRUE(Near(image.At(135 + 125, 240), Color::Black()));
}

TEST_F(RenderFixture, LightShadesFacesAndCastsShadows_Offscreen) {
  auto grey = std::make_shared<Material>();
  grey->color = {0.8f, 0.8f, 0.8f, 1};
  grey->shading = ShadingMode::Flat;
  RenderSettings& settings = scene.CreateObject("Settings").AddComponent<RenderSettings>();
  settings.ambientColor = {0.2f, 0.2f, 0.2f, 1};
  DirectionalLight& sun = scene.CreateObject("Sun").AddComponent<DirectionalLight>();
  sun.color = Color::White();
  sun.transform().SetRotation(Quat::LookRotation({0, 0, 1}));  // shining straight at the box's front

  Box({0, 0, 0}, grey);
  RgbaImage lit = Draw();
  // 0.8 x (0.2 + 1) = 0.96. The light meets the face head on, so it counts in full.
  EXPECT_TRUE(Near(lit.At(135, 240), {0.96f, 0.96f, 0.96f, 1})) << "front face: 0.8 x (ambient + full light)";
  sun.transform().SetRotation(Quat::LookRotation({0, 0, -1}));  // from behind
  RgbaImage unlit = Draw();
  // 0.8 x 0.2 = 0.16: a face turned away from the light gets the ambient part and nothing else.
  EXPECT_TRUE(Near(unlit.At(135, 240), {0.16f, 0.16f, 0.16f, 1})) << "ambient only";

  // Seen from straight above, a box on a floor lit slantwise from +x's opposite side: its
  // shadow falls on the floor beside it towards +x.
  camera.transform().SetPositionAndRotation({0, 10, 0}, Quat::LookRotation({0, -1, 0}));
  // The light moves 0.5 towards +x for each unit it falls. From the box's top at y = 0.5 to the
  // floor at -0.5 is one unit, so the shadow reaches from the box's side at x = 0.5 to x = 1, and
  // the probe at 0.75 is in the middle of it.
  sun.transform().SetRotation(Quat::LookRotation({0.5f, -1, 0}));
  // The slab is 0.1 thick, so centring it at -0.55 puts its top at -0.5, flush with the underside
  // of the box. A gap there would move the shadow away from the box.
  MeshRenderer& floor = Box({0, -0.55f, 0}, grey);
  floor.transform().SetLocalScale({8, 0.1f, 8});
  RgbaImage image = Draw();
  // The lambda captures image by reference, so after image is assigned again it reads the newer
  // frame.
  auto pixel = [&](Vec3 world) {
    Vec3 s = camera.WorldToScreenPoint(world, {270, 480});
    return image.At(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  // Open floor is lit at a slant with cosine 0.894: 0.8 x (0.2 + 0.894) is about 223 of 255. In
  // shadow only 0.16 remains, about 41. The limits of 200 and 80 lie well between the two.
  EXPECT_GT(pixel({-2, -0.5f, 0})[0], 200) << "floor in the open is lit";
  EXPECT_LT(pixel({0.75f, -0.5f, 0})[0], 80) << "floor in the box's shadow";
  EXPECT_GT(pixel({-0.75f, -0.5f, 0})[0], 200) << "no shadow on the side facing the light";
  floor.receiveShadows = false;
  image = Draw();
  EXPECT_GT(pixel({0.75f, -0.5f, 0})[0], 200) << "a floor that receives no shadows";
}

TEST_F(RenderFixture, ObjectsSharingMeshAndMaterialAreOneInstancedDraw_Offscreen) {
  // Integer division turns i into 15 rows of 20 columns. At 25 units from the camera the view
  // reaches about 8.1 to each side and 14.4 up and down, so no box is culled and the instance
  // count stays exact.
  for (int i = 0; i < 300; ++i) Box({(i % 20) * 0.5f - 5, (i / 20) * 0.5f - 4, 20}, red);
  // Copying the material keeps its unlit shading but makes a separate object, and that gives the
  // blue boxes a batch of their own.
  auto blue = std::make_shared<Material>(*red);
  blue->color = {0, 0, 1, 1};
  for (int i = 0; i < 50; ++i) Box({i * 0.2f - 5, -5, 20}, blue);
  Draw();
  EXPECT_EQ(view->lastDrawList().batches.size(), 2u);
  EXPECT_EQ(view->lastDrawList().instanceCount(), 350u);
  EXPECT_EQ(view->lastDrawList().drawCalls(), 2u) << "no light: no shadow pass";
}

struct UIRenderFixture : RenderFixture {
  UICanvas& canvas = scene.CreateObject("Canvas").AddComponent<UICanvas>();
  UIImage& Image(Vec2 min, Vec2 size, Color color, SceneObject* parent = nullptr) {
    SceneObject& o = scene.CreateObject("Image", parent ? parent : &canvas.sceneObject());
    UIRect& r = o.AddComponent<UIRect>();
    // With both anchors and the pivot at zero, min is the lower left corner of the image, measured
    // from the lower left of its parent in canvas units.
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.sizeDelta = size;
    o.transform().SetLocalPosition({min.x, min.y, 0});
    UIImage& img = o.AddComponent<UIImage>();
    img.color = color;
    return img;
  }
};

TEST_F(UIRenderFixture, ImageFillHalfCoversHalfItsRectangle_Offscreen) {
  // 540 x 960 reference on a 270 x 480 window: canvas units are half a pixel.
  UIImage& bar = Image({0, 400}, {540, 160}, Color::Green());
  // Half of 540 units is 270 units, or 135 px, so x = 130 is filled and x = 140 is not.
  bar.fillAmount = 0.5f;
  RgbaImage image = Draw();
  EXPECT_TRUE(Near(image.At(60, 240), Color::Green()));
  EXPECT_TRUE(Near(image.At(130, 240), Color::Green()));
  EXPECT_TRUE(Near(image.At(140, 240), kSky));
  EXPECT_TRUE(Near(image.At(60, 195), kSky)) << "below the bar";
}

TEST_F(UIRenderFixture, ImagesAndMaterialTexturesShowTheRightWayUp_Offscreen) {
  // 2 x 2: red bottom row, blue top row (Pixels rows run bottom-up).
  auto pixels = std::make_shared<Pixels>();
  pixels->width = pixels->height = 2;
  pixels->rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  auto asset = std::make_shared<ImageAsset>();
  asset->pixels = pixels;
  // On screen this is 270 x 240 px, 120 px for each row of the picture: y = 30 falls in the lower
  // row, 210 in the upper one, and 400 is above the image.
  UIImage& img = Image({0, 0}, {540, 480}, Color::White());
  img.image = AssetRef<ImageAsset>(asset);
  RgbaImage image = Draw();
  EXPECT_TRUE(Near(image.At(135, 30), Color::Red())) << "bottom of the picture at the bottom";
  EXPECT_TRUE(Near(image.At(135, 210), (Color{0, 0, 1, 1})));
  EXPECT_TRUE(Near(image.At(135, 400), kSky));
}

TEST_F(UIRenderFixture, GroupAtAlphaZeroShowsNothingAndHalfBlends_Offscreen) {
  SceneObject& panel = scene.CreateObject("Panel", &canvas.sceneObject());
  UIGroup& group = panel.AddComponent<UIGroup>();
  Image({0, 0}, {540, 960}, Color::White(), &panel);
  group.alpha = 0;
  // At points into the image returned by Draw, which is a temporary that lives until the end of
  // this statement. Store the image first if the pixel is needed for longer.
  EXPECT_TRUE(Near(Draw().At(135, 240), kSky));
  group.alpha = 0.5f;
  // White at half strength over the sky: 0.5 + 0.5 x 0.2 = 0.6, and likewise 0.7 and 0.9.
  EXPECT_TRUE(Near(Draw().At(135, 240), {0.6f, 0.7f, 0.9f, 1}));
}

TEST_F(UIRenderFixture, TextLeavesGlyphPixelsInsideItsRectangle_Offscreen) {
  AssetLibrary assets{"assets"};
  RegisterUIAssets(assets);
  scene.Service<UISystem>().defaultFont = assets.Load<FontAsset>("fonts/DejaVuSans.ttf");
  camera.backgroundColor = Color::Black();
  SceneObject& o = scene.CreateObject("Label", &canvas.sceneObject());
  UIRect& r = o.AddComponent<UIRect>();
  // 400 x 100 units are 200 x 50 px, centred in the window at (135, 240). That gives the bounds
  // used below, x from 35 to 235 and y from 215 to 265.
  r.sizeDelta = {400, 100};
  UIText& t = o.AddComponent<UIText>();
  t.text = "CAGE";
  t.fontSize = 80;
  RgbaImage image = Draw();
  int bright = 0, outside = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      bool lit = image.At(x, y)[0] > 128;
      bool inRect = x >= 35 && x < 235 && y >= 215 && y < 265;
      bright += lit && inRect;
      outside += lit && !inRect;
    }
  EXPECT_GT(bright, 300) << "four capitals 40 px tall on screen";
  EXPECT_EQ(outside, 0);
}

TEST_F(RenderFixture, ScreenshotIsAPngOfTheFrame_Offscreen) {
  Box({0, 0, 0}, red);
  Draw();
  const std::string png = EncodePng(view->Screenshot());
  int w = 0, h = 0, n = 0;
  // The final 4 makes stb return four channels whatever the file holds; n receives the file's own
  // count and does not describe data.
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                              static_cast<int>(png.size()), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 270);
  EXPECT_EQ(h, 480);
  // Row 240, column 135, four bytes per pixel. The box covers about 46 px above and below the
  // middle, so this check does not depend on whether rows run up or down.
  const unsigned char* centre = data + (240 * 270 + 135) * 4;
  EXPECT_GT(centre[0], 240);
  EXPECT_LT(centre[2], 20);
  stbi_image_free(data);
}

TEST(GlesShaders, EveryShaderCompilesAsGlslEs300_Offscreen) {
  WindowOptions o = OffscreenWindow(64, 64);
  o.gles = true;
  // The window has to come first, since the renderer needs its GL context to compile shaders. A
  // shader that fails shows up here only through an exception from the constructor.
  Window window(o);
  EXPECT_NO_THROW(GlRenderer renderer);
}

}  // namespace
}  // namespace cb
