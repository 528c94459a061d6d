// cagebreak: the game. Everything a scene file may name is registered here, engine folders
// first, then the game's own.
#include "engine/app/run_app.h"
#include "engine/core/asset.h"
#include "engine/core/reflection.h"
#include "engine/fx/register.h"
#include "engine/mesh/register.h"
#include "engine/render/register.h"
#include "engine/scene/register.h"
#include "engine/ui/register.h"
#include "game/register.h"

int main(int argc, char** argv) {
  cb::AppHooks hooks;
  hooks.registerTypes = [](cb::TypeRegistry& types) {
    cb::RegisterMeshTypes(types);
    cb::RegisterFxTypes(types);
    cb::RegisterUITypes(types);
    cb::RegisterRenderTypes(types);
    cagebreak::RegisterGameTypes(types);
  };
  hooks.registerAssets = [](cb::AssetLibrary& assets, const cb::TypeRegistry& types) {
    cb::RegisterSceneAssets(assets, types);
    cb::RegisterMeshAssets(assets);
    cb::RegisterUIAssets(assets);
    cb::RegisterRenderAssets(assets);
    cagebreak::RegisterGameAssets(assets, types);
  };
  return cb::RunApp(argc, argv, hooks);
}
