#pragma once
// A TrueType font (asset type "font") rendered with stb_truetype. Glyphs are baked into an
// atlas per pixel size on first use; text is laid out from the atlas's metrics.
// Characters covered: Latin-1 (U+0020..U+00FF); others show as '?'.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/math/vector.h"
#include "engine/ui/pixels.h"

namespace cb {

struct Glyph {
  // Quad relative to the pen on the baseline, in atlas pixels, y up.
  float left = 0, bottom = 0, right = 0, top = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas texture coordinates
  float advance = 0;
};

struct FontAtlas {
  int pixelSize = 0;  // the height the glyphs were baked at
  float ascent = 0, descent = 0, lineHeight = 0;  // pixels; descent is negative
  std::shared_ptr<Pixels> pixels;  // white, coverage in alpha
  Glyph glyphs[224];  // U+0020..U+00FF

  const Glyph& Of(char32_t c) const;
};

class FontAsset : public Asset {
 public:
  static constexpr const char* kAssetType = "font";

  // Throws AssetError when the data is not a font.
  FontAsset(std::vector<unsigned char> ttf, const std::string& name);
  ~FontAsset() override;

  // The atlas for glyphs `pixelSize` pixels tall (clamped to 4..256), baked on first use.
  const FontAtlas& Atlas(int pixelSize) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view s);

}  // namespace cb
