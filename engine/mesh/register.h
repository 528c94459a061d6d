#pragma once
// What engine/mesh adds to the app's registries.
namespace cb {

class AssetLibrary;
class TypeRegistry;

// The component types MeshRenderer and BodyRenderer (scene files name them).
void RegisterMeshTypes(TypeRegistry& types);
// Loaders for "mesh" (.mesh files and "builtin:<primitive>") and "material" (.json files and
// "builtin:default", a white lit material).
void RegisterMeshAssets(AssetLibrary& assets);

}  // namespace cb
