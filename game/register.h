#pragma once
// Everything of the game that a scene file may name: its component types and asset kinds.
namespace cb {
class AssetLibrary;
class TypeRegistry;
}  // namespace cb

namespace cagebreak {

void RegisterGameTypes(cb::TypeRegistry& types);
void RegisterGameAssets(cb::AssetLibrary& assets, const cb::TypeRegistry& types);

}  // namespace cagebreak
