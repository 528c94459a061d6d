/*
 * Resolves a mesh path: builtin: names are generated, .mesh files are read and parsed, and other
 * paths are refused before a file is read.
 */
#include "engine/mesh/asset_loaders.h"
#include "engine/mesh/mesh_text.h"
#include "engine/mesh/primitives.h"

namespace cb {

std::shared_ptr<Mesh> LoadMeshAsset(AssetLibrary& assets, const std::string& path) {
  if (path.starts_with("builtin:")) {
    // A null result means the name is not a known primitive.
    if (auto mesh = MakeBuiltinMesh(path)) return mesh;
    throw AssetError(path + ": no such built-in mesh (builtin:box, builtin:plane, builtin:sphere, "
                            "builtin:capsule, builtin:cylinder)");
  }
  if (!path.ends_with(".mesh"))
    throw AssetError(path + ": a mesh is a .mesh file or one of the builtin: primitives");
  return ParseMeshText(ReadAssetFile(assets, path, "mesh"), path);
}

}  // namespace cb
