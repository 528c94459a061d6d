/*
 * Makes the UI components known to a TypeRegistry and the image and font loaders known to an
 * AssetLibrary. Both loaders resolve the asset path through the library to find the file, but pass
 * the unresolved path on as the name that error messages show.
 */
#include "engine/ui/register.h"

#include <fstream>
#include <iterator>

#include "engine/core/reflection.h"
#include "engine/ui/font_asset.h"
#include "engine/ui/image_asset.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace cb {

void RegisterUITypes(TypeRegistry& registry) {
  registry.Add<UICanvas>();
  registry.Add<UIRect>();
  registry.Add<UIGroup>();
  registry.Add<UIImage>();
  registry.Add<UIText>();
  registry.Add<UIButton>();
}

void RegisterUIAssets(AssetLibrary& assets) {
  assets.RegisterLoader(ImageAsset::kAssetType, [](AssetLibrary& lib, const std::string& path) {
    return std::shared_ptr<Asset>(LoadImageFile(lib.Resolve(path).string(), path));
  });
  assets.RegisterLoader(FontAsset::kAssetType, [](AssetLibrary& lib, const std::string& path) {
    std::ifstream in(lib.Resolve(path), std::ios::binary);
    // Checked here so that a missing file is reported as such; empty bytes would make FontAsset
    // complain of a bad font instead.
    if (!in)
      throw AssetError("font " + path + " not found under " + lib.root().string() +
                       ": the game ships DejaVu Sans as fonts/DejaVuSans.ttf (Debian: fonts-dejavu-core)");
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::shared_ptr<Asset>(std::make_shared<FontAsset>(std::move(bytes), path));
  });
}

}  // namespace cb
