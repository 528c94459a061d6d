#pragma once
// The asset loaders RegisterMeshAssets installs, callable on their own (tests, tools).
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/asset.h"
#include "engine/mesh/material.h"
#include "engine/mesh/mesh.h"

namespace cb {

// "builtin:box" and the other primitives (see primitives.h), or a .mesh file under the
// library's root. Throws AssetError naming the path.
std::shared_ptr<Mesh> LoadMeshAsset(AssetLibrary& assets, const std::string& path);

// "builtin:default", or a material .json file under the library's root (format in
// docs/mesh-format.md). Throws AssetError naming the path, the field and, for JSON syntax,
// the line and column.
std::shared_ptr<Material> LoadMaterialAsset(AssetLibrary& assets, const std::string& path);
std::shared_ptr<Material> ParseMaterialJson(std::string_view text, const std::string& name);

}  // namespace cb
