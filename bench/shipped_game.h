#pragma once
// The shipped scene as the game loads it, with a preference store in a folder of its own under
// the system's temporary folder (emptied first, removed afterwards), after its first frame.
// The folder's name carries the process id: two runs at once (on a shared machine, or the
// same benchmark under two binaries) would otherwise empty each other's store mid-run.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/app/prefs_service.h"
#include "engine/app/register_engine.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_loader.h"
#include "engine/store/clock.h"
#include "engine/store/prefs_store.h"
#include "game/flow/game_managers.h"
#include "game/levels/level_manager.h"
#include "game/register.h"

namespace cagebreak::bench {

struct ShippedGame {
  cb::TypeRegistry registry;
  cb::AssetLibrary library{"assets"};
  std::filesystem::path saveFolder;
  std::unique_ptr<cb::PrefsStore> store;
  cb::FixedClock clock{std::chrono::system_clock::time_point{}};
  std::unique_ptr<cb::Scene> scene;
  GameManagers* hub = nullptr;
  LevelManager* levels = nullptr;

  explicit ShippedGame(const std::string& folderName)
      : saveFolder(std::filesystem::temp_directory_path() / (folderName + "-" + std::to_string(::getpid()))) {
    cb::RegisterEngineTypes(registry);
    RegisterGameTypes(registry);
    cb::RegisterEngineAssets(library, registry);
    std::filesystem::remove_all(saveFolder);
    store = std::make_unique<cb::PrefsStore>(cb::PrefsStore::Open(saveFolder));
    scene = std::make_unique<cb::Scene>(cb::Scene::Options{.seed = 1, .assets = &library});
    scene->Service<cb::PrefsService>().Attach(*store, clock);
    scene->Service<cb::AudioSystem>().UseSilentOutput();
    cb::LoadSceneFile(*scene, registry, "scenes/main.json");
    hub = scene->Find("GameManagers")->GetComponent<GameManagers>();
    levels = hub->levelManager.get();
    scene->RunFrame(1.0f / 60.0f);
  }
  ~ShippedGame() {
    scene.reset();
    store.reset();
    std::filesystem::remove_all(saveFolder);
  }
};

}  // namespace cagebreak::bench
