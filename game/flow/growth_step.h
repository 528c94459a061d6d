#pragma once
// The arithmetic of values that grow by a percentage: enemy strength per level won, and the
// shops' prices and steps. Percentages are in percent; the division comes first and all of it
// is single precision, so 200 at 0.4 % stays 200 and 100 at 10 % grows to 110, 121, 133.
#include <cmath>
#include <cstdint>

#include "engine/math/number_text.h"

namespace cagebreak {

// p percent of x.
inline float PercentOf(float x, float p) { return x * (p / 100.0f); }

// v + p % of v, the increment cut toward zero to a whole number.
inline float GrowthStep(float v, float p) { return v + std::trunc(PercentOf(v, p)); }

// v + p % of v, kept whole (the fire-rate and size steps, which are fractions of a unit).
inline float GrowthStepUntruncated(float v, float p) { return v + PercentOf(v, p); }

// A price the balance covers. Compared in double: a float balance rounds above 2^24 coins
// (33,554,431 becomes 33,554,432.0), which would pass a price one coin too high and take the
// balance below zero.
inline bool Affordable(float cost, int32_t coins) {
  return static_cast<double>(cost) <= static_cast<double>(coins);
}

// One purchase on a line whose value grows in whole steps (damage, health, gang): the price
// comes off the balance cut to whole coins, the step is added cut to a whole number, then step
// and price grow by their percentages. The caller has checked that the price is affordable.
struct WholeStepLine {
  float& value;
  float& step;
  float& cost;
  float stepGrowth;  // percent
  float costGrowth;  // percent
};
// The coins charged.
inline int32_t BuyWholeStep(int32_t& coins, WholeStepLine line) {
  const int32_t charged = cb::TruncToInt(line.cost);
  coins -= charged;
  line.value += static_cast<float>(cb::TruncToInt(line.step));
  line.step = GrowthStep(line.step, line.stepGrowth);
  line.cost = GrowthStep(line.cost, line.costGrowth);
  return charged;
}

}  // namespace cagebreak
