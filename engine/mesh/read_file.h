#pragma once
// Reads a whole asset file, for the loaders of this folder.
#include <string>

#include "engine/core/asset.h"

namespace cb::detail {

// The bytes of the file behind `path`; AssetError naming the path when it cannot be read.
std::string ReadAssetFile(const AssetLibrary& assets, const std::string& path, const char* kind);

}  // namespace cb::detail
