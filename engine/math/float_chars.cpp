#include "engine/math/float_chars.h"

#include <cmath>
#include <cstdint>

// Header-only builds of both libraries: nothing to link, the same code on every target.
#define FMT_HEADER_ONLY
#include <fast_float/fast_float.h>
#include <fmt/format.h>

namespace cb {
namespace {

template <typename T>
std::errc Parse(std::string_view text, T& out) {
  T value{};
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, ec] = fast_float::from_chars(first, last, value);
  if (ec != std::errc() || end != last) return ec != std::errc() ? ec : std::errc::invalid_argument;
  // fast_float saturates where std::from_chars reports the range: an infinity that the text
  // does not spell, or zero from a text with a non-zero digit before its exponent.
  const bool spelledInfinity = text.find_first_of("iI") != std::string_view::npos;
  if (std::isinf(value) && !spelledInfinity) return std::errc::result_out_of_range;
  if (value == 0) {
    const std::string_view mantissa = text.substr(0, text.find_first_of("eE"));
    if (mantissa.find_first_of("123456789") != std::string_view::npos) return std::errc::result_out_of_range;
  }
  out = value;
  return std::errc();
}

}  // namespace

std::string ShortestFloatText(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0) return sign + "0";

  // The shortest digits that read back as the same float: value = digits x 10^exponent.
  const auto decimal = fmt::detail::dragonbox::to_decimal(std::fabs(value));
  const std::string digits = std::to_string(decimal.significand);
  const int count = static_cast<int>(digits.size());
  const int pointExponent = decimal.exponent + count - 1;  // value = d.ddd x 10^pointExponent

  std::string exponentForm = digits.substr(0, 1);
  if (count > 1) exponentForm += "." + digits.substr(1);
  exponentForm += pointExponent < 0 ? "e-" : "e+";
  const unsigned magnitude = static_cast<unsigned>(std::abs(pointExponent));
  if (magnitude < 10) exponentForm += '0';
  exponentForm += std::to_string(magnitude);

  std::string fixedForm;
  if (decimal.exponent >= 0) {
    // A whole number: its exact value, as printf's "%.0f" prints it.
    fixedForm = fmt::format("{:.0f}", std::fabs(value));
  } else if (pointExponent >= 0) {
    fixedForm = digits.substr(0, static_cast<size_t>(pointExponent) + 1) + "." +
                digits.substr(static_cast<size_t>(pointExponent) + 1);
  } else {
    fixedForm = "0." + std::string(static_cast<size_t>(-pointExponent - 1), '0') + digits;
  }
  return sign + (exponentForm.size() < fixedForm.size() ? exponentForm : fixedForm);
}

std::string ExponentFloatText(float value, int digitsAfterPoint) {
  return fmt::format("{:.{}e}", value, digitsAfterPoint);
}

std::errc ParseFloatText(std::string_view text, float& out) { return Parse(text, out); }
std::errc ParseFloatText(std::string_view text, double& out) { return Parse(text, out); }

}  // namespace cb
