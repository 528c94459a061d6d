/*
 * Reads a hex colour text into four float channels, two digits at a time.
 */
#include "engine/math/color.h"

namespace cb {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> ColorFromHex(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  float channel[4] = {1, 1, 1, 1};
  // i is 1, 3, 5 and then 7 if alpha is given, so i / 2 is the channel; `80` gives 128 / 255,
  // about 0.502.
  for (size_t i = 1; i + 1 < text.size(); i += 2) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channel[i / 2] = float(hi * 16 + lo) / 255.0f;
  }
  return Color{channel[0], channel[1], channel[2], channel[3]};
}

}  // namespace cb
