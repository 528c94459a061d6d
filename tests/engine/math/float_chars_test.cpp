// The float texts every build shares, held against the C++ library's own std::to_chars and
// std::from_chars, which the desktop build has: both builds must write the same scene dumps.
#include "engine/math/float_chars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace cb {
namespace {

std::string LibraryShortest(float f) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, f).ptr);
}

float FromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

TEST(FloatChars, ShortestTextOfKnownValues) {
  struct Case {
    float value;
    const char* text;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {0.0f, "0"}, {-0.0f, "-0"}, {0.1f, "0.1"}, {-12.5f, "-12.5"}, {1e-4f, "1e-04"},
      // Exponent form only when shorter; a whole number shows its exact value.
      {100000, "1e+05"}, {123456, "123456"}, {1e7f, "1e+07"}, {16777216, "16777216"},
      {123456789.0f, "123456792"}, {1.5e-7f, "1.5e-07"}, {3.4028235e38f, "3.4028235e+38"},
      {1e-45f, "1e-45"}, {inf, "inf"}, {-inf, "-inf"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ShortestFloatText(c.value), c.text) << c.text;
    EXPECT_EQ(ShortestFloatText(c.value), LibraryShortest(c.value)) << c.text;
  }
}

// Every 65521st bit pattern (a prime stride, so every exponent and many mantissas come up):
// the same text as the library, the same scientific digits, and the text reads back exactly.
TEST(FloatChars, MatchesTheLibraryAcrossTheFloats) {
  int checked = 0;
  for (uint64_t bits = 0; bits <= UINT32_MAX; bits += 65521) {
    const float f = FromBits(static_cast<uint32_t>(bits));
    const std::string text = ShortestFloatText(f);
    ASSERT_EQ(text, LibraryShortest(f)) << std::hex << bits;
    if (!std::isfinite(f)) continue;
    char buf[64];
    const std::string scientific(buf, std::to_chars(buf, buf + sizeof buf, f, std::chars_format::scientific, 6).ptr);
    ASSERT_EQ(ExponentFloatText(f, 6), scientific) << std::hex << bits;
    float back = 0;
    ASSERT_EQ(ParseFloatText(text, back), std::errc()) << text;
    ASSERT_EQ(std::memcmp(&back, &f, sizeof f), 0) << text;
    ++checked;
  }
  EXPECT_GT(checked, 60000);
}

TEST(FloatChars, ParseAgreesWithTheLibraryOnErrors) {
  const char* texts[] = {"1.5", "-0.25", "1e3", "inf", "nan", "+1", " 1", "1 ", "", "-", "1e",
                         "0x10", "1,5", "abc", "1e39", "-1e39", "1e-50", "0e-50", "1e400"};
  for (const char* text : texts) {
    const std::string_view t(text);
    float ours = -7, theirs = -7;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), theirs);
    // A text the library reads only in part is no number to us.
    const std::errc expected = ec == std::errc() && end != t.data() + t.size() ? std::errc::invalid_argument : ec;
    EXPECT_EQ(ParseFloatText(t, ours), expected) << '"' << text << '"';
    if (expected == std::errc()) EXPECT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0) << text;
  }
  double d = 0;
  EXPECT_EQ(ParseFloatText("1e39", d), std::errc());
  EXPECT_EQ(d, 1e39);
  EXPECT_EQ(ParseFloatText("1e400", d), std::errc::result_out_of_range);
}

}  // namespace
}  // namespace cb
