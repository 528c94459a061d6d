#pragma once
// A UI text: one or more lines (split at '\n') in a font, placed in its rectangle by the
// alignment. Text that does not fit overflows the rectangle; it is not wrapped or cut.
#include <string>

#include "engine/core/asset.h"
#include "engine/ui/font_asset.h"
#include "engine/ui/ui_graphic.h"

namespace cb {

enum class TextAlignment : int32_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
const EnumInfo& EnumInfoOf(TextAlignment);

class UIText : public UIGraphic {
  CB_COMPONENT(UIText, UIGraphic)

 public:
  UIText() { raycastTarget = false; }  // labels let the pointer through unless asked

  std::string text;
  AssetRef<FontAsset> font;
  float fontSize = 32;  // line height in canvas units
  TextAlignment alignment = TextAlignment::MiddleCenter;

  void SetText(std::string t) { text = std::move(t); }
};

}  // namespace cb
