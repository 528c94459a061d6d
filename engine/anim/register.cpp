/*
 * Adds the animation component type and the two animation asset loaders to the registries passed
 * in.
 */
#include "engine/anim/register.h"

#include "engine/anim/animation_controller.h"
#include "engine/anim/asset_loaders.h"

namespace cb {

void RegisterAnimTypes(TypeRegistry& types) { types.Add<AnimationController>(); }

void RegisterAnimAssets(AssetLibrary& assets) {
  // The cast hands the library a pointer to the common Asset base; ownership stays shared with the
  // concrete clip.
  assets.RegisterLoader(AnimationClip::kAssetType, [](AssetLibrary& lib, const std::string& path) {
    return std::static_pointer_cast<Asset>(LoadAnimationClip(lib, path));
  });
  assets.RegisterLoader(AnimationControllerAsset::kAssetType, [](AssetLibrary& lib, const std::string& path) {
    return std::static_pointer_cast<Asset>(LoadAnimationController(lib, path));
  });
}

}  // namespace cb
