/*
 * Loads the game's main scene for tests, with silent audio, a fixed clock and a fixed seed. Types
 * and asset loaders are registered and the services attached before the scene file is read.
 * StartFirstLevel can then bring the loaded scene into play.
 */
#include "shipped_scene.h"

#include <chrono>
#include <string>

#include "engine/app/prefs_service.h"
#include "engine/app/register_engine.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/scene_loader.h"
#include "game/flow/game_managers.h"
#include "game/register.h"

namespace cagebreak::testing {

// Ownership is read from the member, which is initialised first; the parameter has been moved from
// by then.
ShippedScene::ShippedScene(std::filesystem::path folder) : saveFolder(std::move(folder)), ownsSaveFolder(saveFolder.empty()) {
  if (ownsSaveFolder)
    saveFolder = std::filesystem::temp_directory_path() /
                 ("cagebreak-shipped-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(saveFolder);
  cb::RegisterEngineTypes(registry);
  RegisterGameTypes(registry);
  library = std::make_unique<cb::AssetLibrary>("assets");
  cb::RegisterEngineAssets(*library, registry);
  store = std::make_unique<cb::PrefsStore>(cb::PrefsStore::Open(saveFolder));
  clock = std::make_unique<cb::FixedClock>(std::chrono::system_clock::time_point{});
  scene = std::make_unique<cb::Scene>(cb::Scene::Options{.seed = 1, .assets = library.get()});
  scene->Service<cb::PrefsService>().Attach(*store, *clock);
  scene->Service<cb::AudioSystem>().UseSilentOutput();
  cb::LoadSceneFile(*scene, registry, "scenes/main.json");
}

// The frame before the lookup lets the scene's components start before the hub is told to start a
// level.
GameManagers* ShippedScene::StartFirstLevel(int frames) {
  constexpr float kFrame = 1 / 60.0f;
  scene->RunFrame(kFrame);
  cb::SceneObject* hubObject = scene->FindWithTag("GameManagers");
  GameManagers* hub = hubObject ? hubObject->GetComponent<GameManagers>() : nullptr;
  if (!hub) return nullptr;
  hub->StartLevel(true, false);
  for (int i = 0; i < frames; ++i) scene->RunFrame(kFrame);
  return hub;
}

ShippedScene::~ShippedScene() {
  // The scene is released before the store its preference service uses, and the store before its
  // folder is deleted.
  scene.reset();
  store.reset();
  std::error_code ignored;
  if (ownsSaveFolder) std::filesystem::remove_all(saveFolder, ignored);
}

}  // namespace cagebreak::testing
