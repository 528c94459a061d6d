// Number texts against values worked out from the exact binary value of each float
// (expected_values.py beside this file does the same with Python's decimal module).
#include "engine/math/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cb {
namespace {

TEST(NumberText, FormatIntIsPlainDecimal) {
  EXPECT_EQ(FormatInt(0), "0");
  EXPECT_EQ(FormatInt(7), "7");
  EXPECT_EQ(FormatInt(1500), "1500");
  EXPECT_EQ(FormatInt(-42), "-42");
  EXPECT_EQ(FormatInt(INT32_MAX), "2147483647");
  EXPECT_EQ(FormatInt(INT32_MIN), "-2147483648");
}

TEST(NumberText, FormatFloatInGeneralForm) {
  struct Case {
    float value;
    const char* expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {0.0f, "0"}, {-0.0f, "0"}, {150, "150"}, {12.5f, "12.5"}, {0.1f, "0.1"}, {0.3f, "0.3"},
      {-3, "-3"}, {1000000, "1000000"}, {1234567, "1234567"}, {9999999, "9999999"},
      {123456.7f, "123456.7"}, {1.0f / 3, "0.3333333"}, {2.0f / 3, "0.6666667"},
      {-1234.5678f, "-1234.568"},
      // Exponent form from 1E+07 up and below 1E-04; the exponent is the one after rounding
      // (0.0001f is really 9.9999997E-05, 1E-05f is 9.99999997E-06).
      {1e7f, "1E+07"}, {12345678, "1.234568E+07"}, {16777216, "1.677722E+07"}, {1e10f, "1E+10"},
      {0.0001f, "0.0001"}, {0.00012345678f, "0.0001234568"}, {0.00009999f, "9.999E-05"},
      {1e-5f, "1E-05"}, {-2.5e-6f, "-2.5E-06"}, {1.234e-5f, "1.234E-05"},
      {3.4028235e38f, "3.402823E+38"}, {1.401298e-45f, "1.401298E-45"},
      // Exact halves at the 7th digit go to the even neighbour.
      {1234567.5f, "1234568"}, {1234568.5f, "1234568"}, {1234566.5f, "1234566"},
      {-1234567.5f, "-1234568"}, {12345665, "1.234566E+07"}, {12345675, "1.234568E+07"},
      // Rounding follows the exact binary value, not the shortest decimal that reads back:
      // 865.81775 is 865.8177490234375 and 1346.3905 is 1346.3905029296875.
      {865.81775f, "865.8177"}, {1346.3905f, "1346.391"},
      {std::nanf(""), "NaN"}, {inf, "Infinity"}, {-inf, "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.value), c.expected) << c.expected;
}

TEST(NumberText, RoundToIntHalfEven) {
  struct Case {
    float value;
    int32_t expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {0.5f, 0}, {-0.5f, 0}, {1.5f, 2},
      {2.4999998f, 2}, {2.5000002f, 3}, {-2.6f, -3}, {7.0f, 7},
      {0.49999997f, 0},  // floor(x + 0.5) would give 1: the sum rounds up to 1.0f
      {8388609.0f, 8388609},  // 2^23 + 1: odd integers up here must stay put
      {1e9f, 1000000000}, {2147483520.0f, 2147483520},  // largest float below 2^31
      {-2147483648.0f, INT32_MIN},
      // Out of range saturates; NaN is 0.
      {2147483648.0f, INT32_MAX}, {3e9f, INT32_MAX}, {-3e9f, INT32_MIN}, {inf, INT32_MAX},
      {-inf, INT32_MIN}, {std::nanf(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundToIntHalfEven(c.value), c.expected) << c.value;
}

TEST(NumberText, TruncToIntCutsTowardsZero) {
  struct Case {
    float value;
    int32_t expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {2.9f, 2}, {-2.9f, -2}, {0.99999994f, 0}, {-0.5f, 0}, {123.0f, 123}, {-0.0f, 0},
      {2147483520.0f, 2147483520}, {-2147483648.0f, INT32_MIN},
      {2147483648.0f, INT32_MAX}, {-2147483904.0f, INT32_MIN}, {1e20f, INT32_MAX},
      {inf, INT32_MAX}, {-inf, INT32_MIN}, {std::nanf(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TruncToInt(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace cb
