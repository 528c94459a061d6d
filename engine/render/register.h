#pragma once
// What engine/render adds to a scene file's vocabulary.
namespace cb {

class TypeRegistry;
class AssetLibrary;

void RegisterRenderTypes(TypeRegistry& registry);
void RegisterRenderAssets(AssetLibrary& assets);

}  // namespace cb
