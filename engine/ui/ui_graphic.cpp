/*
 * Gives the type builder the serialisable members of graphics, images and texts, and pairs each
 * text alignment with its name.
 */
#include "engine/ui/ui_graphic.h"

#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace cb {

void UIGraphic::Describe(TypeBuilder<UIGraphic>& t) {
  CB_FIELD(t, color);
  CB_FIELD(t, raycastTarget);
}

void UIImage::Describe(TypeBuilder<UIImage>& t) {
  CB_FIELD(t, image);
  CB_FIELD(t, fillAmount);
}

const EnumInfo& EnumInfoOf(TextAlignment) {
  // Numbers follow the enum's declaration order, row * 3 + column: MiddleRight is 1 * 3 + 2 = 5.
  // Reordering the enum means changing this table too.
  static const EnumInfo info{"TextAlignment",
                             {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
                              {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                              {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}}};
  return info;
}

void UIText::Describe(TypeBuilder<UIText>& t) {
  CB_FIELD(t, text);
  CB_FIELD(t, font);
  CB_FIELD(t, fontSize);
  CB_FIELD(t, alignment);
}

}  // namespace cb
