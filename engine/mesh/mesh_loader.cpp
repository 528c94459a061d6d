#include <fstream>
#include <sstream>

#include "engine/mesh/asset_loaders.h"
#include "engine/mesh/mesh_text.h"
#include "engine/mesh/primitives.h"
#include "engine/mesh/read_file.h"

namespace cb {

namespace detail {
std::string ReadAssetFile(const AssetLibrary& assets, const std::string& path, const char* kind) {
  std::filesystem::path file = assets.Resolve(path);
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AssetError(path + ": cannot open the " + kind + " file " + file.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw AssetError(path + ": cannot read the " + kind + " file " + file.string());
  return bytes.str();
}
}  // namespace detail

std::shared_ptr<Mesh> LoadMeshAsset(AssetLibrary& assets, const std::string& path) {
  if (path.starts_with("builtin:")) {
    if (auto mesh = MakeBuiltinMesh(path)) return mesh;
    throw AssetError(path + ": no such built-in mesh (builtin:box, builtin:plane, builtin:sphere, "
                            "builtin:capsule, builtin:cylinder)");
  }
  if (!path.ends_with(".mesh"))
    throw AssetError(path + ": a mesh is a .mesh file or one of the builtin: primitives");
  return ParseMeshText(detail::ReadAssetFile(assets, path, "mesh"), path);
}

}  // namespace cb
