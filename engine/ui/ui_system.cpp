/*
 * Answers pointer queries and builds the vertex list for a scene's UI, both by running a callback
 * over WalkUI. The walk goes from bottom to top, so queries keep the last match and drawing simply
 * appends. A pointer press passes through Press, ButtonAt and HitTest before the button's Click.
 * BuildDrawList sends each graphic to DrawImage or DrawText, which share one QuadWriter holding
 * the open batch and the current canvas's pose.
 */
#include "engine/ui/ui_system.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_walk.h"

namespace cb {

UIGraphic* UISystem::HitTest(Vec2 screen) const {
  // Each match overwrites the one before, so what is left after the walk is the graphic drawn
  // last.
  const UIGraphic* top = nullptr;
  WalkUI(scene(), true, [&](const UIVisit& v) {
    if (v.graphic.raycastTarget && v.group.blocksRaycasts && v.area.Contains(screen)) top = &v.graphic;
  });
  return const_cast<UIGraphic*>(top);
}

UIButton* UISystem::ButtonAt(Vec2 screen) const {
  UIGraphic* hit = HitTest(screen);
  if (!hit) return nullptr;
  UIButton* button = hit->GetComponentInParent<UIButton>();
  // A button that is off ends the search: the press does not fall through to a button further up
  // or to one lying beneath the hit graphic.
  if (!button || !button->enabled() || !button->interactable) return nullptr;
  // Every group from the button up to a group that ignores its parents must be interactable.
  for (const SceneObject* o = &button->sceneObject(); o; o = o->parent()) {
    const UIGroup* g = o->GetComponent<UIGroup>();
    if (!g || !g->enabled()) continue;
    // Tested before the break below, so a group that ignores its parents still has its own say.
    if (!g->interactable) return nullptr;
    if (g->ignoreParentGroups) break;
  }
  return button;
}

bool UISystem::Press(Vec2 screen) {
  UIButton* button = ButtonAt(screen);
  if (!button) return false;
  button->Click();
  return true;
}

UIButton* UISystem::DefaultButton() const {
  UIButton* top = nullptr;
  WalkUI(scene(), true, [&](const UIVisit& v) {
    UIButton* button = v.graphic.GetComponentInParent<UIButton>();
    // The centre is that of the visited graphic, which may be a child of the button. Asking
    // ButtonAt there rules out a default button covered by another raycast target, at the price of
    // a second walk for each candidate.
    if (button && button->isDefault && ButtonAt((v.area.min + v.area.max) * 0.5f) == button) top = button;
  });
  return top;
}

void UISystem::FrameBegin() {
  const Input* input = scene().FindService<Input>();
  if (!input) return;
  if (input->PointerDownEvenPaused()) Press(input->PointerPosition());
  // Looked up after the pointer press has run, so whatever that click changed already counts here.
  if (input->KeyDownEvenPaused(Key::PadA) || input->KeyDownEvenPaused(Key::Enter))
    if (UIButton* button = DefaultButton()) button->Click();
}

namespace {

struct QuadWriter {
  UIDrawList& out;
  // The world pose of the last world-space canvas, worked out once for all its quads.
  const UICanvas* placed = nullptr;
  // The axes are the world-space steps for one canvas unit, with the canvas's scale included.
  Vec3 origin, axisX, axisY;

  void Quad(const UIVisit& v, Vec2 min, Vec2 max, Vec2 uv0, Vec2 uv1, Color color,
            const std::shared_ptr<const Pixels>& texture) {
    bool world = v.canvas.renderMode == CanvasRenderMode::WorldSpace;
    // Only the last batch may grow: adding to an earlier one with the same texture would draw this
    // quad beneath what came in between.
    if (out.batches.empty() || out.batches.back().texture != texture || out.batches.back().worldSpace != world)
      out.batches.push_back({texture, world, out.vertices.size(), 0});
    // One cached pose is enough because the walk finishes a canvas before it starts the next.
    if (world && placed != &v.canvas) {
      placed = &v.canvas;
      const Transform& t = v.canvas.transform();
      Quat r = t.rotation();
      Vec3 s = t.lossyScale();
      origin = t.position();
      axisX = r * Vec3{s.x, 0, 0};
      axisY = r * Vec3{0, s.y, 0};
    }
    auto place = [&](Vec2 p) -> Vec3 { return world ? origin + axisX * p.x + axisY * p.y : Vec3{p.x, p.y, 0}; };
    Vec3 a = place(min), b = place({max.x, min.y}), c = place(max), d = place({min.x, max.y});
    Vec2 ta = uv0, tb{uv1.x, uv0.y}, tc = uv1, td{uv0.x, uv1.y};
    // Two triangles, a-b-c and a-c-d, share the diagonal from min to max; corners are repeated
    // because there is no index list.
    out.vertices.insert(out.vertices.end(),
                        {{a, ta, color}, {b, tb, color}, {c, tc, color}, {a, ta, color}, {c, tc, color}, {d, td, color}});
    out.batches.back().vertexCount += 6;
  }
};

void DrawImage(QuadWriter& w, const UIVisit& v, const UIImage& image, Color color) {
  float fill = image.clampedFill();
  if (fill <= 0) return;
  Vec2 min = v.area.min, max = v.area.max;
  // The right side is cut off, and the same fraction limits u below, so the picture is cropped and
  // not squeezed: a fill of 0.25 on a width of 200 draws 50 units with u from 0 to 0.25.
  max.x = min.x + (max.x - min.x) * fill;
  std::shared_ptr<const Pixels> texture = image.image ? image.image->pixels : nullptr;
  w.Quad(v, min, max, {0, 0}, {fill, 1}, color, texture);
}

void DrawText(QuadWriter& w, const UIVisit& v, const UIText& text, const FontAsset& font, Color color,
              float textScale) {
  if (text.text.empty() || text.fontSize <= 0) return;
  // Bake at the size the text shows on the screen so it stays sharp when the canvas scales.
  float unitsToRoot = std::fabs(v.frame.scale.y);
  bool world = v.canvas.renderMode == CanvasRenderMode::WorldSpace;
  const float fontSize = text.fontSize * textScale;
  // On a screen canvas a size of 32 at scale 1.5 bakes at 48 pixels. A world-space canvas has no
  // fixed size on the screen, so its font size is used as it is.
  int pixelSize = static_cast<int>(std::lround(fontSize * (world ? 1.0f : unitsToRoot)));
  if (pixelSize < 1) return;
  // Baking takes a whole number, and k below makes up the difference: 20.4 wanted from an atlas of
  // 20 gives k = 1.02.
  const FontAtlas& atlas = font.Atlas(pixelSize);
  // Sizes in root units per atlas pixel.
  float k = fontSize * unitsToRoot / atlas.pixelSize;
  // Starts with one line, so text without a break still has one; a trailing break adds an empty
  // line that counts in the block's height.
  std::vector<std::u32string> lines(1);
  for (char32_t c : DecodeUtf8(text.text)) {
    if (c == U'\n') lines.emplace_back();
    else lines.back().push_back(c);
  }
  float lineHeight = atlas.lineHeight * k;
  float blockHeight = lineHeight * lines.size();
  // The enum runs row by row, three to a row: LowerCenter is 7, giving column 1 and row 2.
  int column = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
  float top = row == 0 ? v.area.max.y
            : row == 1 ? (v.area.min.y + v.area.max.y + blockHeight) * 0.5f
                       : v.area.min.y + blockHeight;
  // y grows upwards, so the first baseline lies one ascent below the top and later ones are
  // reached by subtracting.
  float baseline = top - atlas.ascent * k;
  for (const std::u32string& line : lines) {
    // Measured for each line, so every line is centred or right-aligned by itself.
    float width = 0;
    for (char32_t c : line) width += atlas.Of(c).advance * k;
    float pen = column == 0 ? v.area.min.x : column == 1 ? (v.area.min.x + v.area.max.x - width) * 0.5f
                                                          : v.area.max.x - width;
    for (char32_t c : line) {
      // A glyph without area gets no quad but still moves the pen.
      const Glyph& g = atlas.Of(c);
      if (g.right > g.left && g.top > g.bottom)
        w.Quad(v, {pen + g.left * k, baseline + g.bottom * k}, {pen + g.right * k, baseline + g.top * k},
               {g.u0, g.v0}, {g.u1, g.v1}, color, atlas.pixels);
      pen += g.advance * k;
    }
    baseline -= lineHeight;
  }
}

}  // namespace

void UISystem::BuildDrawList(UIDrawList& out, const std::function<bool(const UICanvas&)>& worldCanvasShown) const {
  out.Clear();
  QuadWriter w{out};
  WalkUI(scene(), false, [&](const UIVisit& v) {
    Color color = v.graphic.color;
    color.a *= v.group.alpha;
    if (color.a <= 0) return;
    const TypeInfo& type = v.graphic.type();
    if (type.IsA(TypeOf<UIImage>())) {
      DrawImage(w, v, static_cast<const UIImage&>(v.graphic), color);
    } else if (type.IsA(TypeOf<UIText>())) {
      const auto& text = static_cast<const UIText&>(v.graphic);
      // The text's own font wins over the default; with neither, the text is skipped.
      const FontAsset* font = text.font ? text.font.get() : defaultFont.get();
      if (font) DrawText(w, v, text, *font, color, textScale);
    }
  }, worldCanvasShown);
}

}  // namespace cb
