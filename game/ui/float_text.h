#pragma once
// A float's display text, kept for as long as the float keeps its bits. The stat and shop
// texts are written again on every hit, coin and purchase, and most of the numbers they show
// have not changed since the last time (formatting one costs a few thousand instructions).
#include <cstring>
#include <string>

#include "engine/math/number_text.h"

namespace cagebreak {

class FloatText {
 public:
  // cb::FormatFloat(value); formatted anew only when the bits differ from the last value's
  // (compared as bits, a NaN is kept like any other value instead of never matching itself).
  const std::string& Of(float value) {
    if (!known_ || std::memcmp(&value, &last_, sizeof value) != 0) {
      text_ = cb::FormatFloat(value);
      last_ = value;
      known_ = true;
    }
    return text_;
  }

 private:
  float last_ = 0;
  bool known_ = false;
  std::string text_;
};

}  // namespace cagebreak
