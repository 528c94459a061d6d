#pragma once
// An image loaded from a PNG/JPEG file under assets/ (asset type "image").
#include <memory>

#include "engine/core/asset.h"
#include "engine/ui/pixels.h"

namespace cb {

class ImageAsset : public Asset {
 public:
  static constexpr const char* kAssetType = "image";
  std::shared_ptr<const Pixels> pixels;  // never null once loaded
};

// Reads the file at `file`; throws AssetError naming it when it is missing or not an image.
std::shared_ptr<ImageAsset> LoadImageFile(const std::string& file, const std::string& name);

}  // namespace cb
