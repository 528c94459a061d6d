#include "game/register.h"

#include "engine/core/reflection.h"

namespace cagebreak {

// Each subsystem adds its types here, in the subsystem order of the game's layout.
void RegisterGameTypes(cb::TypeRegistry& types) { (void)types; }

void RegisterGameAssets(cb::AssetLibrary& assets, const cb::TypeRegistry& types) {
  (void)assets;
  (void)types;
}

}  // namespace cagebreak
