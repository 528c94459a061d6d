#pragma once
// What engine/anim adds to the app's registries.
namespace cb {

class AssetLibrary;
class TypeRegistry;

// The component type AnimationController (scene files name it).
void RegisterAnimTypes(TypeRegistry& types);
// Loaders for "animclip" (clip files) and "animcontroller" (controller layouts), both JSON
// under assets/anim/ (docs/animation-format.md).
void RegisterAnimAssets(AssetLibrary& assets);

}  // namespace cb
