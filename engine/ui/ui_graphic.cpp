#include "engine/ui/ui_graphic.h"

#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace cb {

void UIGraphic::Describe(TypeBuilder<UIGraphic>& t) {
  t.Field("color", &UIGraphic::color);
  t.Field("raycastTarget", &UIGraphic::raycastTarget);
}

void UIImage::Describe(TypeBuilder<UIImage>& t) {
  t.Field("image", &UIImage::image);
  t.Field("fillAmount", &UIImage::fillAmount);
}

const EnumInfo& EnumInfoOf(TextAlignment) {
  static const EnumInfo info{"TextAlignment",
                             {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
                              {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                              {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}}};
  return info;
}

void UIText::Describe(TypeBuilder<UIText>& t) {
  t.Field("text", &UIText::text);
  t.Field("font", &UIText::font);
  t.Field("fontSize", &UIText::fontSize);
  t.Field("alignment", &UIText::alignment);
}

}  // namespace cb
