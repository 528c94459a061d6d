/*
 * Hands the mesh components and the mesh and material loaders to the registries passed in. Each
 * loader wraps one load function and returns its result as a shared Asset pointer, the signature
 * both kinds share.
 */
#include "engine/mesh/register.h"

#include "engine/core/asset.h"
#include "engine/core/reflection.h"
#include "engine/mesh/asset_loaders.h"
#include "engine/mesh/renderer.h"

namespace cb {

void RegisterMeshTypes(TypeRegistry& types) {
  types.Add<MeshRenderer>();
  types.Add<BodyRenderer>();
}

void RegisterMeshAssets(AssetLibrary& assets) {
  assets.RegisterLoader(Mesh::kAssetType, [](AssetLibrary& lib, const std::string& path) {
    return std::shared_ptr<Asset>(LoadMeshAsset(lib, path));
  });
  assets.RegisterLoader(Material::kAssetType, [](AssetLibrary& lib, const std::string& path) {
    return std::shared_ptr<Asset>(LoadMaterialAsset(lib, path));
  });
}

}  // namespace cb
