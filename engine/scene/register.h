#pragma once
// Asset kinds of engine/scene.
namespace cb {

class AssetLibrary;
class TypeRegistry;

// Registers the "template" asset type: a template file (docs/scene-format.md) loads into a
// dormant scene held by a TemplateAsset. Load errors reach the caller as AssetError with the
// loader's one-line message. `registry` must outlive `library`.
void RegisterSceneAssets(AssetLibrary& library, const TypeRegistry& registry);

}  // namespace cb
