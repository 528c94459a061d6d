/*
 * Copies the bound framebuffer into memory and packs such an image into PNG bytes held in a
 * string. Both work on RGBA rows without padding, four bytes a pixel.
 */
#include "engine/render/screenshot.h"

#include "engine/platform/gl.h"
#include <stb_image_write.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace cb {

RgbaImage ReadFramebuffer(int width, int height) {
  RgbaImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<size_t>(width) * height * 4);
  std::vector<uint8_t> bottomUp(image.pixels.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL's rows start at the bottom; image files start at the top.
  const size_t row = static_cast<size_t>(width) * 4;
  // With height 3, image row 0 comes from GL row 2 and image row 2 from GL row 0.
  for (int y = 0; y < height; ++y)
    std::memcpy(&image.pixels[y * row], &bottomUp[(height - 1 - y) * row], row);
  return image;
}

std::string EncodePng(const RgbaImage& image) {
  std::string png;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  // The last argument is the distance in bytes from one row to the next.
  if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.pixels.data(), image.width * 4))
    throw std::runtime_error("cannot encode a " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                             " screenshot as PNG");
  return png;
}

}  // namespace cb
