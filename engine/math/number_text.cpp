#include "engine/math/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/math/float_chars.h"

namespace cb {
namespace {

constexpr int kSignificantDigits = 7;
// 2^31, the smallest float above INT32_MAX. Every float below it and at or above -2^31 converts
// without overflow (a conversion outside that range would be undefined behaviour).
constexpr float kTwoPow31 = 2147483648.0f;

// Converts a float that holds a whole number (or an infinity), saturating at the int32 ends.
int32_t SaturatingFromIntegral(float integral) {
  if (integral >= kTwoPow31) return INT32_MAX;
  if (integral < -kTwoPow31) return INT32_MIN;
  return static_cast<int32_t>(integral);
}

}  // namespace

std::string FormatInt(int32_t value) {
  char buf[16];
  auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  return std::string(buf, end);
}

std::string FormatFloat(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0.0f) return "0";

  // Rounded half-to-even on the exact binary value, like printf in the C locale, but never
  // with a locale's decimal comma. Form: [-]d.dddddde[+-]XX, exponent after rounding.
  const std::string scientific = ExponentFloatText(value, kSignificantDigits - 1);
  const char* p = scientific.c_str();
  bool negative = *p == '-';
  if (negative) ++p;
  std::string digits;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  int exponent = std::atoi(p + 1);  // the chars after 'e' are [+-]digits
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  if (exponent >= kSignificantDigits || exponent < -4) {
    out += digits[0];
    if (digits.size() > 1) out += '.' + digits.substr(1);
    out += exponent < 0 ? "E-" : "E+";
    int magnitude = std::abs(exponent);
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  } else if (exponent < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    size_t intDigits = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
      out += digits;
      out.append(intDigits - digits.size(), '0');
    } else {
      out += digits.substr(0, intDigits);
      out += '.';
      out += digits.substr(intDigits);
    }
  }
  return out;
}

int32_t RoundToIntHalfEven(float value) {
  if (std::isnan(value)) return 0;
  float whole = std::trunc(value);
  float fraction = value - whole;  // exact for floats
  float away = value < 0 ? -1.0f : 1.0f;
  if (std::fabs(fraction) > 0.5f ||
      (std::fabs(fraction) == 0.5f && std::fmod(whole, 2.0f) != 0.0f))
    whole += away;
  return SaturatingFromIntegral(whole);
}

int32_t TruncToInt(float value) {
  if (std::isnan(value)) return 0;
  return SaturatingFromIntegral(std::trunc(value));
}

}  // namespace cb
