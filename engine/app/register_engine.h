#pragma once
// Everything the engine's folders let a scene file name: their component types and their asset
// loaders. The game's executable and the game's tests call these before adding the game's own.
namespace cb {

class AssetLibrary;
class TypeRegistry;

void RegisterEngineTypes(TypeRegistry& types);
// Needs the types first: template files are read through them.
void RegisterEngineAssets(AssetLibrary& assets, const TypeRegistry& types);

}  // namespace cb
