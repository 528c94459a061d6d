#pragma once
// What engine/nav adds to the app's registries.
namespace cb {

class AssetLibrary;
class TypeRegistry;

// The component types NavSettings and NavAgent (scene files name them).
void RegisterNavTypes(TypeRegistry& types);
// The "navmesh" loader: navigation mesh data files (.navmesh, see nav_mesh_file.h) under the
// library's root, for NavMeshData a scene assigns.
void RegisterNavAssets(AssetLibrary& assets);

}  // namespace cb
