// cagebreak: the game. Everything a scene file may name is registered here, engine folders
// first, then the game's own.
#include "engine/app/register_engine.h"
#include "engine/app/run_app.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "game/flow/state_hash_log.h"
#include "game/editor/dev_gizmos.h"
#include "game/player/autoplay_bot.h"
#include "game/register.h"

int main(int argc, char** argv) {
  cb::AppHooks hooks;
  hooks.registerTypes = [](cb::TypeRegistry& types) {
    cb::RegisterEngineTypes(types);
    cagebreak::RegisterGameTypes(types);
  };
  hooks.registerAssets = [](cb::AssetLibrary& assets, const cb::TypeRegistry& types) {
    cb::RegisterEngineAssets(assets, types);
  };
  hooks.prepareScene = [](cb::Scene& scene, const cb::AppConfig& config) {
    // Headless runs never touch a sound device: same answers on every machine.
    if (config.headless) scene.Service<cb::AudioSystem>().UseSilentOutput();
    // The event log then carries a fingerprint of the game each second (replays compare it).
    if (config.events) scene.Service<cagebreak::StateHashLog>();
  };
  hooks.makeAutoplay = [](cb::Scene& scene) -> std::unique_ptr<cb::InputSource> {
    return std::make_unique<cagebreak::AutoplayBot>(scene, cagebreak::AutoplayBot::ShopsFromEnvironment());
  };
  hooks.addDevGizmos = cagebreak::AddGameDevGizmos;
  return cb::RunApp(argc, argv, hooks);
}
