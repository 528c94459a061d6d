#include "shipped_scene.h"

#include <chrono>
#include <string>

#include "engine/anim/register.h"
#include "engine/app/prefs_service.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/register.h"
#include "engine/fx/register.h"
#include "engine/mesh/register.h"
#include "engine/nav/register.h"
#include "engine/physics/register.h"
#include "engine/render/register.h"
#include "engine/scene/register.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/register.h"
#include "game/register.h"

namespace cagebreak::testing {

ShippedScene::ShippedScene() {
  saveFolder = std::filesystem::temp_directory_path() /
               ("cagebreak-shipped-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(saveFolder);
  cb::RegisterMeshTypes(registry);
  cb::RegisterPhysicsTypes(registry);
  cb::RegisterNavTypes(registry);
  cb::RegisterAnimTypes(registry);
  cb::RegisterFxTypes(registry);
  cb::RegisterUITypes(registry);
  cb::RegisterAudioTypes(registry);
  cb::RegisterRenderTypes(registry);
  RegisterGameTypes(registry);
  library = std::make_unique<cb::AssetLibrary>("assets");
  cb::RegisterSceneAssets(*library, registry);
  cb::RegisterMeshAssets(*library);
  cb::RegisterAnimAssets(*library);
  cb::RegisterUIAssets(*library);
  cb::RegisterAudioAssets(*library);
  cb::RegisterRenderAssets(*library);
  RegisterGameAssets(*library, registry);
  store = std::make_unique<cb::PrefsStore>(cb::PrefsStore::Open(saveFolder));
  clock = std::make_unique<cb::FixedClock>(std::chrono::system_clock::time_point{});
  scene = std::make_unique<cb::Scene>(cb::Scene::Options{.seed = 1, .assets = library.get()});
  scene->Service<cb::PrefsService>().Attach(*store, *clock);
  scene->Service<cb::AudioSystem>().UseSilentOutput();
  cb::LoadSceneFile(*scene, registry, "scenes/main.json");
}

ShippedScene::~ShippedScene() {
  scene.reset();
  store.reset();
  std::error_code ignored;
  std::filesystem::remove_all(saveFolder, ignored);
}

}  // namespace cagebreak::testing
