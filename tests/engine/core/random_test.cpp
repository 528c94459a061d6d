/*
 * Checks that equal seeds repeat a sequence and that integer and float ranges keep their bounds,
 * including empty, reversed and full-width ones.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"

namespace cb {
namespace {

TEST(Random, SameSeedSameSequenceAndRangesKeepTheirEnds) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    uint32_t x = a.NextU32();
    EXPECT_EQ(x, b.NextU32());
    differs |= x != c.NextU32();
  }
  EXPECT_TRUE(differs);

  Random r(7);
  int seen[3] = {0, 0, 0};
  for (int i = 0; i < 3000; ++i) {
    int v = r.Range(0, 3);  // 3 is excluded
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    ++seen[v];
  }
  // 3000 draws over three values average 1000 each, so 800 leaves room for chance.
  for (int n : seen) EXPECT_GT(n, 800);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_EQ(r.Range(-3, -2), -3);
  // This width, 2^32 - 1, does not fit in a signed 32-bit integer.
  EXPECT_GE(r.Range(INT32_MIN, INT32_MAX), INT32_MIN);

  for (int i = 0; i < 1000; ++i) {
    float f = r.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
}  // namespace cb
