#pragma once
// Reading back what the renderer drew: the current framebuffer as RGBA rows, top row first,
// and encoding it as a PNG. Needs a current GL context.
#include <cstdint>
#include <string>
#include <vector>

namespace cb {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4, the top row first

  // The pixel at (x, y) with y counted from the bottom, like screen positions.
  const uint8_t* At(int x, int yFromBottom) const {
    return &pixels[(static_cast<size_t>(height - 1 - yFromBottom) * width + x) * 4];
  }
};

// The bound framebuffer's colour, width x height from the bottom-left corner.
RgbaImage ReadFramebuffer(int width, int height);
// The image as the bytes of a PNG file (the caller writes them, see engine/app/output_file.h).
std::string EncodePng(const RgbaImage& image);

}  // namespace cb
