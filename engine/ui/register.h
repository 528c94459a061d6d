#pragma once
// What engine/ui adds to a scene file's vocabulary: the UI components, and the "image" and
// "font" asset kinds.
namespace cb {

class TypeRegistry;
class AssetLibrary;

void RegisterUITypes(TypeRegistry& registry);
void RegisterUIAssets(AssetLibrary& assets);

}  // namespace cb
