// cagebreak: the game. Everything a scene file may name is registered here, engine folders
// first, then the game's own.
#include "engine/anim/register.h"
#include "engine/app/run_app.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/register.h"
#include "engine/core/asset.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/fx/register.h"
#include "engine/mesh/register.h"
#include "engine/nav/register.h"
#include "engine/physics/register.h"
#include "engine/render/register.h"
#include "engine/scene/register.h"
#include "engine/ui/register.h"
#include "game/register.h"

int main(int argc, char** argv) {
  cb::AppHooks hooks;
  hooks.registerTypes = [](cb::TypeRegistry& types) {
    cb::RegisterMeshTypes(types);
    cb::RegisterPhysicsTypes(types);
    cb::RegisterNavTypes(types);
    cb::RegisterAnimTypes(types);
    cb::RegisterFxTypes(types);
    cb::RegisterUITypes(types);
    cb::RegisterAudioTypes(types);
    cb::RegisterRenderTypes(types);
    cagebreak::RegisterGameTypes(types);
  };
  hooks.registerAssets = [](cb::AssetLibrary& assets, const cb::TypeRegistry& types) {
    cb::RegisterSceneAssets(assets, types);
    cb::RegisterMeshAssets(assets);
    cb::RegisterAnimAssets(assets);
    cb::RegisterUIAssets(assets);
    cb::RegisterAudioAssets(assets);
    cb::RegisterRenderAssets(assets);
    cagebreak::RegisterGameAssets(assets, types);
  };
  hooks.prepareScene = [](cb::Scene& scene, const cb::AppConfig& config) {
    // Headless runs never touch a sound device: same answers on every machine.
    if (config.headless) scene.Service<cb::AudioSystem>().UseSilentOutput();
  };
  return cb::RunApp(argc, argv, hooks);
}
