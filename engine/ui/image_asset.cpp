/*
 * Decodes an image file with stb_image into a bottom-up RGBA Pixels and wraps it in a new
 * ImageAsset.
 */
#include "engine/ui/image_asset.h"

#include <stb_image.h>

#include <cstring>

namespace cb {

std::shared_ptr<ImageAsset> LoadImageFile(const std::string& file, const std::string& name) {
  int w = 0, h = 0, channels = 0;
  // The final 4 forces four channels whatever the file holds, which the row size below relies on.
  stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!data)
    throw AssetError("image " + name + " (" + file + "): " + stbi_failure_reason() +
                     "; give a PNG or JPEG file under assets/");
  auto pixels = std::make_shared<Pixels>();
  pixels->width = w;
  pixels->height = h;
  pixels->rgba.resize(static_cast<size_t>(w) * h * 4);
  const size_t row = static_cast<size_t>(w) * 4;
  // stb_image puts the top row first, so with h = 2 row 0 copies source row 1.
  for (int y = 0; y < h; ++y) std::memcpy(&pixels->rgba[y * row], data + (h - 1 - y) * row, row);
  stbi_image_free(data);
  auto asset = std::make_shared<ImageAsset>();
  asset->pixels = std::move(pixels);
  return asset;
}

}  // namespace cb
