#pragma once
// Numbers as the UI shows them, independent of the locale.
#include <cstdint>
#include <string>

namespace cb {

// Plain decimal, leading minus when negative: "-42", "1500".
std::string FormatInt(int32_t value);

// General form with up to 7 significant digits, rounded half-to-even on the exact binary
// value, no trailing zeros and no thousands separators: "150", "12.5", "0.0001", "1234567".
// From 1E+07 up and below 1E-04 it switches to exponent form: "1.234568E+07", "1E-05",
// "-2.5E-06" (sign always, at least two exponent digits). Zero (also -0) is "0"; NaN is "NaN";
// the infinities are "Infinity" and "-Infinity".
std::string FormatFloat(float value);

// Nearest integer with halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), for
// display. Values beyond the int32 range saturate to its ends; NaN gives 0.
int32_t RoundToIntHalfEven(float value);

// Cuts towards zero (2.9 -> 2, -2.9 -> -2), for coin and shop arithmetic. Values beyond the
// int32 range saturate to its ends; NaN gives 0.
int32_t TruncToInt(float value);

}  // namespace cb
