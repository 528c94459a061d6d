#pragma once
// Floats to text and back, the same on every C++ library the game is built with: a scene dump
// or a mesh file written by the browser build reads and compares byte for byte with the
// desktop's. The text follows std::to_chars / std::from_chars (C locale, no locale's comma).
#include <string>
#include <string_view>
#include <system_error>

namespace cb {

// Shortest text that reads back as the same float, in std::to_chars' plain form: fixed or
// exponent notation, whichever is shorter (fixed on a tie), e.g. "0.1", "1e+05", "1.5e-07",
// "123456792" (a whole float in fixed form shows its exact value). Infinities are "inf" and
// "-inf", NaN is "nan" or "-nan".
std::string ShortestFloatText(float value);

// printf's "%.*e": `digitsAfterPoint` digits after the point, rounded half-to-even on the
// exact binary value, e.g. (1234.5f, 6) -> "1.234500e+03". Finite values only.
std::string ExponentFloatText(float value, int digitsAfterPoint);

// Reads a whole float or double, as std::from_chars in its general format: no leading '+',
// no spaces, "inf" and "nan" accepted. Errors: invalid_argument when the text is not a number
// (nothing is written to `out`); result_out_of_range when it is a finite number beyond the
// type's range, or a non-zero number that would read as zero.
std::errc ParseFloatText(std::string_view text, float& out);
std::errc ParseFloatText(std::string_view text, double& out);

}  // namespace cb
