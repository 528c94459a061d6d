/*
 * Checks colour arithmetic, hex colour parsing and layer bit masks; the static_assert lines also
 * require those operations to work at compile time, so a wrong result there stops the build
 * instead of failing a test run.
 */
#include <gtest/gtest.h>

#include "engine/math/color.h"
#include "engine/math/layer_mask.h"

namespace cb {
namespace {

TEST(Color, LerpClampsAndProductsAreComponentWise) {
  static_assert(Lerp(Color::Black(), Color::White(), 0.5f) == Color(0.5f, 0.5f, 0.5f, 1));
  static_assert(Lerp(Color::Clear(), Color::Red(), 2.0f) == Color::Red());
  static_assert(Lerp(Color::Clear(), Color::Red(), -1.0f) == Color::Clear());
  static_assert(Color(1, 0.5f, 0.25f, 1) * Color(0.5f, 0.5f, 1, 0) == Color(0.5f, 0.25f, 0.25f, 0));
  // Scaling includes alpha: the three-argument colour starts at alpha 1, which becomes 0.5.
  static_assert(Color(0.2f, 0.4f, 0.6f) * 0.5f == Color(0.1f, 0.2f, 0.3f, 0.5f));
  EXPECT_EQ(Color().a, 1.0f);
}

TEST(Color, FromHexTakesSixOrEightDigitsInEitherCase) {
  EXPECT_EQ(ColorFromHex("#FF0000"), Color::Red());
  // The last two digits are alpha: 0x80 is 128, so 128 / 255, slightly above one half.
  EXPECT_EQ(ColorFromHex("#00ff0080"), Color(0, 1, 0, 128 / 255.0f));
  EXPECT_EQ(ColorFromHex("#aAbBcC"), Color(0xaa / 255.0f, 0xbb / 255.0f, 0xcc / 255.0f, 1));
  // Wrong digit counts (0, 5, 7, 9), a missing '#', and a non-hex letter or space among six
  // characters all give nullopt.
  for (const char* bad : {"", "#", "FF0000", "#FF000", "#FF00000", "#FF0000000", "#GG0000",
                          "#FF00 0", "0xFF0000"})
    EXPECT_EQ(ColorFromHex(bad), std::nullopt) << '"' << bad << '"';
}

TEST(LayerMask, LayersInAndOutOfRange) {
  static_assert(LayerMask::Of(8).Contains(8) && !LayerMask::Of(8).Contains(9));
  static_assert(LayerMask::Of(8).bits == 0x100u && LayerMask::Of(31).bits == 0x80000000u);
  // Layers outside 0..31 are in no mask, rather than shifting by 32 or more.
  static_assert(LayerMask::Of(32) == LayerMask::None() && LayerMask::Of(-1) == LayerMask::None());
  static_assert(!LayerMask::All().Contains(32) && LayerMask::All().Contains(31));
  // Bits go 0x200, then 0x300, then 0x100.
  constexpr LayerMask walls = LayerMask::Of(9).With(8).Without(9);
  static_assert(walls == LayerMask::Of(8));
  static_assert((LayerMask::Of(1) | LayerMask::Of(2)).bits == 6u && (LayerMask::Of(1) & LayerMask::Of(2)).bits == 0u);
  EXPECT_TRUE(LayerMask::All().Contains(0));
}

}  // namespace
}  // namespace cb
