// UI rectangles: anchors, pivot and size; positions in screen pixels (the pointer's space)
// read and written through the canvas scale; local scale about the pivot.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace cb {
namespace {

void ExpectArea(const UIRectArea& a, Vec2 min, Vec2 max) {
  EXPECT_NEAR(a.min.x, min.x, 1e-3f);
  EXPECT_NEAR(a.min.y, min.y, 1e-3f);
  EXPECT_NEAR(a.max.x, max.x, 1e-3f);
  EXPECT_NEAR(a.max.y, max.y, 1e-3f);
}

TEST(UILayout, AnchorsPivotAndSizeOnTheReferenceScreen) {
  UIFixture f;
  SceneObject& o = f.scene.CreateObject("Bar", &f.canvas.sceneObject());
  UIRect& r = o.AddComponent<UIRect>();
  struct Case { Vec2 anchorMin, anchorMax, pivot, sizeDelta; Vec3 local; Vec2 min, max; };
  const Case cases[] = {
      // Centred 100 x 50 box.
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {}, {220, 455}, {320, 505}},
      // Top-right corner, pivot at its own top-right, 10 px in from the edges.
      {{1, 1}, {1, 1}, {1, 1}, {80, 40}, {-10, -10, 0}, {450, 910}, {530, 950}},
      // Stretched across the bottom with 20 px margins, 60 px tall.
      {{0, 0}, {1, 0}, {0.5f, 0}, {-40, 60}, {0, 5, 0}, {20, 5}, {520, 65}},
  };
  for (const Case& c : cases) {
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.sizeDelta = c.sizeDelta;
    o.transform().SetLocalPosition(c.local);
    ExpectArea(r.ScreenArea(), c.min, c.max);
    EXPECT_NEAR(r.width(), c.max.x - c.min.x, 1e-3f);
  }
}

TEST(UILayout, PositionIsScreenPixelsThroughTheCanvasScale) {
  UIFixture f;
  UIRect& ring = f.Rect("Ring", {0, 0}, {200, 200});
  ring.pivot = {0.5f, 0.5f};
  UIRect& knob = f.Rect("Knob", {0, 0}, {80, 80}, &ring.sceneObject());
  knob.anchorMin = knob.anchorMax = knob.pivot = {0.5f, 0.5f};

  ring.SetPosition({300, 400, 0});
  EXPECT_EQ(ring.position(), (Vec3{300, 400, 0}));
  EXPECT_EQ(knob.position(), (Vec3{300, 400, 0})) << "a centred child follows its parent";
  knob.SetPosition({350, 400, 0});
  EXPECT_EQ(knob.transform().localPosition(), (Vec3{50, 0, 0}));

  // Twice the reference resolution: canvas units are two pixels, sizes stay in canvas units.
  f.input.SetScreenSize(1080, 1920);
  EXPECT_EQ(ring.position(), (Vec3{600, 800, 0}));
  EXPECT_EQ(ring.width(), 200);
  ring.SetPosition({540, 960, 0});
  EXPECT_EQ(ring.transform().localPosition(), (Vec3{270, 480, 0}));
  ExpectArea(ring.ScreenArea(), {340, 760}, {740, 1160});
}

TEST(UILayout, ScaleFactorMatchesWidthHeightOrABlend) {
  UICanvas c;
  EXPECT_FLOAT_EQ(c.ScaleFactor({540, 960}), 1);
  c.matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(c.ScaleFactor({1080, 960}), 2);
  c.matchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(c.ScaleFactor({1080, 960}), 1);
  c.matchWidthOrHeight = 0.5f;
  EXPECT_NEAR(c.ScaleFactor({1080, 480}), 1, 1e-6f) << "doubling one side and halving the other cancel";
}

TEST(UILayout, LocalScaleScalesAboutThePivotWithChildren) {
  UIFixture f;
  UIRect& panel = f.Rect("Panel", {100, 100}, {200, 100});
  UIRect& inner = f.Rect("Inner", {10, 10}, {20, 20}, &panel.sceneObject());
  panel.transform().SetLocalScale({2, 2, 1});
  ExpectArea(panel.ScreenArea(), {100, 100}, {500, 300});
  ExpectArea(inner.ScreenArea(), {120, 120}, {160, 160});
}

}  // namespace
}  // namespace cb
