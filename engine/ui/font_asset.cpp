#include "engine/ui/font_asset.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

namespace cb {

namespace {
constexpr int kFirst = 0x20, kCount = 224;
}

const Glyph& FontAtlas::Of(char32_t c) const {
  if (c < static_cast<char32_t>(kFirst) || c >= static_cast<char32_t>(kFirst + kCount)) c = U'?';
  return glyphs[c - kFirst];
}

struct FontAsset::Impl {
  std::vector<unsigned char> ttf;
  stbtt_fontinfo info{};
  mutable std::map<int, std::unique_ptr<FontAtlas>> atlases;
};

FontAsset::FontAsset(std::vector<unsigned char> ttf, const std::string& name) : impl_(std::make_unique<Impl>()) {
  impl_->ttf = std::move(ttf);
  int offset = impl_->ttf.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl_->ttf.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->ttf.data(), offset))
    throw AssetError("font " + name + " is not a TrueType font; use a .ttf such as assets/fonts/DejaVuSans.ttf");
}

FontAsset::~FontAsset() = default;

const FontAtlas& FontAsset::Atlas(int pixelSize) const {
  pixelSize = std::clamp(pixelSize, 4, 256);
  auto& slot = impl_->atlases[pixelSize];
  if (slot) return *slot;
  auto atlas = std::make_unique<FontAtlas>();
  atlas->pixelSize = pixelSize;
  // Big enough for 224 glyphs at this size with room to spare.
  int side = 128;
  while (side * side < pixelSize * pixelSize * kCount * 2) side *= 2;
  std::vector<unsigned char> coverage(static_cast<size_t>(side) * side);
  stbtt_bakedchar baked[kCount];
  stbtt_BakeFontBitmap(impl_->ttf.data(), 0, static_cast<float>(pixelSize), coverage.data(), side, side,
                       kFirst, kCount, baked);
  float scale = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
  atlas->ascent = ascent * scale;
  atlas->descent = descent * scale;
  atlas->lineHeight = (ascent - descent + gap) * scale;
  // The baked bitmap runs top-down; flip it so row 0 is the bottom like every Pixels.
  auto pixels = std::make_shared<Pixels>();
  pixels->width = pixels->height = side;
  pixels->rgba.assign(static_cast<size_t>(side) * side * 4, 255);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      pixels->rgba[(static_cast<size_t>(side - 1 - y) * side + x) * 4 + 3] = coverage[static_cast<size_t>(y) * side + x];
  for (int i = 0; i < kCount; ++i) {
    const stbtt_bakedchar& b = baked[i];
    Glyph& g = atlas->glyphs[i];
    g.left = b.xoff;
    g.right = b.xoff + (b.x1 - b.x0);
    g.top = -b.yoff;  // yoff is down from the baseline to the glyph's top
    g.bottom = g.top - (b.y1 - b.y0);
    g.u0 = static_cast<float>(b.x0) / side;
    g.u1 = static_cast<float>(b.x1) / side;
    g.v1 = 1.0f - static_cast<float>(b.y0) / side;
    g.v0 = 1.0f - static_cast<float>(b.y1) / side;
    g.advance = b.xadvance;
  }
  atlas->pixels = std::move(pixels);
  slot = std::move(atlas);
  return *slot;
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    // Continuation bytes after the lead byte: 0 for ASCII, -1 for a byte that cannot lead.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    char32_t cp = extra <= 0 ? lead : (lead & (0x3F >> extra));
    bool ok = extra >= 0;  // the continuation bytes are checked below, end of text included
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');  // skip the bad byte alone and resynchronise on the next
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

}  // namespace cb
