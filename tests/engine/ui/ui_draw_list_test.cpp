// The UI's triangles: fill amounts, group alpha, text placement with the shipped font, and
// world-space canvases placed by their transform.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/register.h"
#include "tests/engine/ui/ui_fixture.h"

namespace cb {
namespace {

// Builds draw lists from small UI scenes and checks the resulting vertices, colours and batches.
// ExtentOf reduces one batch to its bounding box, which the tests compare with positions worked
// out from the rectangles. One list is passed to BuildDrawList repeatedly, and the counts hold
// only because each build replaces the earlier contents. The font tests at the end check load
// errors and UTF-8 decoding without a scene.
struct Extent {
  // Starts inside out, so the first vertex replaces both corners; a batch without vertices would
  // leave min above max.
  Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
};
// Takes x and y only, so depth is ignored for world-space batches. A missing batch throws from
// at() instead of reading past the end.
Extent ExtentOf(const UIDrawList& list, size_t batch) {
  Extent e;
  const UIDrawBatch& b = list.batches.at(batch);
  for (size_t i = b.firstVertex; i < b.firstVertex + b.vertexCount; ++i) {
    Vec3 p = list.vertices[i].position;
    e.min = {std::min(e.min.x, p.x), std::min(e.min.y, p.y)};
    e.max = {std::max(e.max.x, p.x), std::max(e.max.y, p.y)};
  }
  return e;
}

TEST(UIDrawList, FillAmountCutsFromTheRightAndIsClamped) {
  UIFixture f;
  UIImage& bar = f.Image("Bar", {100, 200}, {200, 20});
  bar.color = Color::Red();
  struct Case { float fill; float right; size_t quads; };
  // The bar spans x 100 to 300, so a fill of 0.5 ends at 100 + 0.5 * 200 = 200, and 2 is drawn as
  // 1. At 0 or below no quad is emitted, and the 0 given for the right edge is not used.
  const Case cases[] = {{1, 300, 1}, {0.5f, 200, 1}, {2, 300, 1}, {-1, 0, 0}, {0, 0, 0}};
  UIDrawList list;
  for (const Case& c : cases) {
    bar.fillAmount = c.fill;
    f.ui.BuildDrawList(list);
    ASSERT_EQ(list.vertices.size(), c.quads * 6) << c.fill;
    if (!c.quads) continue;
    Extent e = ExtentOf(list, 0);
    EXPECT_FLOAT_EQ(e.min.x, 100);
    EXPECT_FLOAT_EQ(e.max.x, c.right) << c.fill;
    EXPECT_EQ(list.vertices[0].color, Color::Red());
  }
  // Assigning the field above kept values such as 2 and left the clamping to the drawing; the
  // setter clamps what is stored.
  bar.SetFillAmount(7);
  EXPECT_EQ(bar.fillAmount, 1);
}

TEST(UIDrawList, GroupAlphaMultipliesAndZeroShowsNothing) {
  UIFixture f;
  SceneObject& panel = f.scene.CreateObject("Panel", &f.canvas.sceneObject());
  UIGroup& outer = panel.AddComponent<UIGroup>();
  SceneObject& inner = f.scene.CreateObject("Inner", &panel);
  UIGroup& innerGroup = inner.AddComponent<UIGroup>();
  UIImage& img = f.Image("Img", {0, 0}, {10, 10}, &inner);
  img.color = {1, 1, 1, 0.8f};
  outer.alpha = 0.5f;
  innerGroup.alpha = 1.7f;  // stepped past 1 by a fade: shown as 1
  UIDrawList list;
  f.ui.BuildDrawList(list);
  ASSERT_EQ(list.vertices.size(), 6u);
  // 0.8 * 0.5 * 1 = 0.4. Without limiting the inner group to 1 it would be 0.68.
  EXPECT_FLOAT_EQ(list.vertices[0].color.a, 0.4f);
  outer.alpha = 0;
  f.ui.BuildDrawList(list);
  EXPECT_TRUE(list.vertices.empty());
}

// UIFixture is the first base, so ui exists by the time the constructor sets its default font. The
// asset path is relative, so the tests must run from the folder that holds assets/.
struct TextFixture : UIFixture, ::testing::Test {
  AssetLibrary assets{"assets"};
  TextFixture() {
    RegisterUIAssets(assets);
    ui.defaultFont = assets.Load<FontAsset>("fonts/DejaVuSans.ttf");
  }
};

TEST_F(TextFixture, TextSitsInsideItsRectangleByAlignment) {
  UIText& t = Rect("Coins", {100, 400}, {300, 100}).sceneObject().AddComponent<UIText>();
  t.text = "1234";
  t.fontSize = 40;
  UIDrawList list;
  struct Case { TextAlignment a; bool left, right, top, bottom; };
  const Case cases[] = {
      {TextAlignment::UpperLeft, true, false, true, false},
      {TextAlignment::MiddleCenter, false, false, false, false},
      {TextAlignment::LowerRight, false, true, false, true},
  };
  for (const Case& c : cases) {
    t.alignment = c.a;
    ui.BuildDrawList(list);
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.vertices.size(), 4u * 6);
    Extent e = ExtentOf(list, 0);
    EXPECT_GE(e.min.x, 100);
    EXPECT_LE(e.max.x, 400);
    EXPECT_GE(e.min.y, 400 - 12) << "digits may dip a little under the box only by the descent";
    EXPECT_LE(e.max.y, 500);
    // The text is under 120 wide in a box of 300, so centred text keeps about 90 free on each
    // side. A margin of 10 therefore tells the three alignments apart.
    EXPECT_EQ(e.min.x < 110, c.left);
    EXPECT_EQ(e.max.x > 390, c.right);
    EXPECT_EQ(e.max.y > 480, c.top);
    EXPECT_EQ(e.min.y < 420, c.bottom);
    float width = e.max.x - e.min.x;
    EXPECT_GT(width, 60) << "four digits at 40 px";
    EXPECT_LT(width, 120);
  }
}

TEST_F(TextFixture, LinesStackAndTheBakeFollowsTheScreenScale) {
  UIText& t = Rect("Label", {0, 0}, {540, 960}).sceneObject().AddComponent<UIText>();
  t.text = "A\nA";
  t.fontSize = 30;
  UIDrawList list;
  ui.BuildDrawList(list);
  ASSERT_EQ(list.vertices.size(), 12u);
  // Each glyph has six vertices and the line break has none, so 2 and 8 are the same corner of the
  // two quads. Both show the same letter, which makes the difference exactly one line step.
  float firstTop = list.vertices[2].position.y, secondTop = list.vertices[8].position.y;
  EXPECT_NEAR(firstTop - secondTop, ui.defaultFont->Atlas(30).lineHeight, 0.5f);
  // Twice the default 540 x 960 in both directions, so text of size 30 covers 60 screen pixels.
  input.SetScreenSize(1080, 1920);
  ui.BuildDrawList(list);
  EXPECT_EQ(list.batches[0].texture, ui.defaultFont->Atlas(60).pixels) << "baked at 60 px, not stretched";
}

TEST(UIDrawList, WorldSpaceCanvasesFollowTheirTransformAndDrawFirst) {
  UIFixture f;
  f.Image("Screen", {0, 0}, {10, 10});
  SceneObject& fighter = f.scene.CreateObject("Fighter");
  fighter.transform().SetPosition({5, 0, 5});
  SceneObject& overhead = f.scene.CreateObject("Canvas", &fighter);
  overhead.transform().SetLocalPosition({0, 2, 0});
  // At this scale the 100 x 20 canvas is 1 x 0.2 world units around (5, 2). It spans x 4.5 to 5.5
  // and y 1.9 to 2.1, and the half-filled bar ends at x = 5.
  overhead.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  UICanvas& world = overhead.AddComponent<UICanvas>();
  world.renderMode = CanvasRenderMode::WorldSpace;
  world.worldSize = {100, 20};
  SceneObject& bar = f.scene.CreateObject("HealthBar", &overhead);
  UIRect& r = bar.AddComponent<UIRect>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  bar.AddComponent<UIImage>().fillAmount = 0.5f;

  UIDrawList list;
  f.ui.BuildDrawList(list);
  ASSERT_EQ(list.batches.size(), 2u);
  // The screen canvas was created first, so creation order alone would put it in front of this
  // batch.
  EXPECT_TRUE(list.batches[0].worldSpace);
  EXPECT_FALSE(list.batches[1].worldSpace);
  Extent e = ExtentOf(list, 0);
  EXPECT_NEAR(e.min.x, 4.5f, 1e-5f);
  EXPECT_NEAR(e.max.x, 5.0f, 1e-5f) << "half filled from the left edge";
  EXPECT_NEAR(e.min.y, 1.9f, 1e-5f);
  EXPECT_NEAR(e.max.y, 2.1f, 1e-5f);
  EXPECT_EQ(f.ui.HitTest({5, 5}) != nullptr, true);
  EXPECT_EQ(f.ui.HitTest({50, 50}), nullptr) << "world-space canvases take no pointer";
}

TEST(FontAsset, MissingOrBrokenFontsSayWhatToDo) {
  AssetLibrary assets{"assets"};
  RegisterUIAssets(assets);
  try {
    assets.Load<FontAsset>("fonts/NoSuchFont.ttf");
    FAIL();
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("DejaVuSans.ttf"), std::string::npos) << e.what();
  }
  EXPECT_THROW(FontAsset({'n', 'o', 'p', 'e'}, "bad.ttf"), AssetError);
}

TEST(FontAsset, Utf8DecodesAndBadBytesBecomeReplacements) {
  EXPECT_EQ(DecodeUtf8("Ab"), U"Ab");
  EXPECT_EQ(DecodeUtf8("\xC3\xA9"), U"\u00E9");
  // Three bytes carry 4 + 6 + 6 bits: 0x2000 + 0x80 + 0x2C = 0x20AC.
  EXPECT_EQ(DecodeUtf8("\xE2\x82\xAC"), U"\u20AC");
  EXPECT_EQ(DecodeUtf8("\xC3"), U"\uFFFD") << "cut short";
  // 0xFF can't start a UTF-8 sequence; it costs one replacement and decoding resumes at the next
  // byte.
  EXPECT_EQ(DecodeUtf8("\xFFz"), U"\uFFFDz");
}

}  // namespace
}  // namespace cb
