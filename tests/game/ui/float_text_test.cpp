// The kept text of a shown number: always what formatting the number now would give, through
// repeats, a changed value, both zeros and NaN.
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/number_text.h"
#include "game/ui/float_text.h"

namespace cagebreak {
namespace {

TEST(FloatText, EveryValueReadsAsItsOwnFormat) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float values[] = {2.5f, 2.5f, 3.25f, 2.5f, -0.0f, 0.0f, -0.0f, nan, nan, 12345678.0f, -1.0f / 3, 0.1f};
  FloatText shown;
  for (float v : values) EXPECT_EQ(shown.Of(v), cb::FormatFloat(v)) << "after showing " << v;
}

}  // namespace
}  // namespace cagebreak
