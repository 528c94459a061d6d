/*
 * Sets up a small live scene for the level tests and takes it down again. The constructor
 * registers types, opens a preference store, creates the manager objects, wires them to each other
 * and turns the given template names into chapters. It ends by running one frame, so a test
 * receives components that have already started. The scene works on the library, store and clock
 * held beside it, which therefore have to outlive it.
 */
#include "level_fixture.h"

#include <atomic>
#include <chrono>

#include "engine/app/prefs_service.h"
#include "engine/fx/register.h"
#include "engine/mesh/register.h"
#include "engine/nav/register.h"
#include "engine/physics/register.h"
#include "engine/scene/register.h"
#include "engine/ui/register.h"
#include "game/player/player_controller.h"
#include "game/register.h"

namespace cagebreak::testing {

namespace {
// The counter keeps two folders apart when both are asked for within one clock tick: their names
// then differ only in the ending, such as -0 and -1.
std::filesystem::path FreshFolder() {
  static std::atomic<int> n{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  std::filesystem::path p = std::filesystem::temp_directory_path() /
                            ("cagebreak-levels-" + std::to_string(stamp) + "-" + std::to_string(n++));
  std::filesystem::create_directories(p);
  return p;
}
}  // namespace

LevelScene::LevelScene(std::vector<std::vector<std::string>> chapters,
                       std::function<void(cb::PrefsStore&)> save)
    : LevelScene(std::move(chapters), LevelSceneOptions{.save = std::move(save)}) {}

// Ownership is read from the option, not from the member, because the member is already filled
// with a fresh path by then and is never empty.
LevelScene::LevelScene(std::vector<std::vector<std::string>> chapters, LevelSceneOptions options)
    : saveFolder(options.saveFolder.empty() ? FreshFolder() : options.saveFolder),
      ownsSaveFolder(options.saveFolder.empty()) {
  auto save = std::move(options.save);
  cb::RegisterMeshTypes(registry);
  cb::RegisterFxTypes(registry);
  cb::RegisterPhysicsTypes(registry);
  cb::RegisterNavTypes(registry);
  cb::RegisterUITypes(registry);
  RegisterGameTypes(registry);
  library = std::make_unique<cb::AssetLibrary>("tests/fixtures");
  cb::RegisterSceneAssets(*library, registry);
  cb::RegisterMeshAssets(*library);

  store = std::make_unique<cb::PrefsStore>(cb::PrefsStore::Open(saveFolder));
  // Runs before the scene exists, so whatever it writes is in the store before any component can
  // read it.
  if (save) save(*store);
  clock = std::make_unique<cb::FixedClock>(std::chrono::system_clock::time_point{});
  scene = std::make_unique<cb::Scene>(cb::Scene::Options{.seed = 7, .assets = library.get()});
  scene->Service<cb::PrefsService>().Attach(*store, *clock);

  cb::SceneObject& hubObject = scene->CreateObject("GameManagers");
  hubObject.SetTag("GameManagers");
  hub = &hubObject.AddComponent<GameManagers>();
  cb::SceneObject& navObject = scene->CreateObject("Navigation");
  nav = &navObject.AddComponent<NavBuilder>();
  nav->BuildMask = cb::LayerMask::Of(0);
  nav->gameManagers = hub;
  cb::SceneObject& levelObject = scene->CreateObject("Levels");
  levels = &levelObject.AddComponent<LevelManager>();
  levels->gameManagers = hub;
  cb::SceneObject& hudObject = scene->CreateObject("LevelText");
  hud = &hudObject.AddComponent<cb::UIText>();
  hub->navBuilder = nav;
  hub->levelManager = levels;
  hub->levelAmountHUD = hud;
  // The player is its object and the hub's link to it; its controller is off unless a test
  // plays it.
  auto& player = scene->CreateObject("Player").AddComponent<PlayerController>();
  player.SetEnabled(false);
  hub->player = &player;
  // The nesting is kept: {{"a", "b"}, {"c"}} gives a first chapter of two levels and a second of
  // one.
  for (const auto& chapterSections : chapters) {
    Chapter chapter;
    for (const std::string& name : chapterSections) {
      Level level;
      level.levelController = Template("game/levels/" + name + ".json");
      chapter.levels.push_back(level);
    }
    levels->chapters.push_back(chapter);
  }
  // Every pointer of the fixture is set here but no frame has run, so the callback can still
  // change what the components find when they start.
  if (options.beforeStart) options.beforeStart(*this);
  Frames(1);  // the hub and the builder start
}

LevelScene::~LevelScene() {
  // The scene goes first because its preference service is attached to the store. The store goes
  // before its folder is deleted.
  scene.reset();
  store.reset();
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (ownsSaveFolder) std::filesystem::remove_all(saveFolder, ignored);
}

cb::AssetRef<cb::TemplateAsset> LevelScene::Template(const std::string& name) {
  return library->Load<cb::TemplateAsset>(name);
}

void LevelScene::Frames(int n) {
  for (int i = 0; i < n; ++i) scene->RunFrame(kFrame);
}

std::vector<cb::SceneObject*> LevelScene::Fighters(const cb::SceneObject* holder) const {
  std::vector<cb::SceneObject*> out;
  if (!holder) return out;
  // A marker's first child is the fighter's root, and the root's third child is the fighter
  // itself. Empty markers still add an entry, so indexes match the markers: three markers with one
  // empty give three entries and a FighterCount of 2.
  for (cb::SceneObject* marker : holder->children()) {
    cb::SceneObject* root = marker->child(0);
    out.push_back(root ? root->child(2) : nullptr);
  }
  return out;
}

int LevelScene::FighterCount(const cb::SceneObject* holder) const {
  int n = 0;
  for (cb::SceneObject* f : Fighters(holder)) n += f != nullptr;
  return n;
}

}  // namespace cagebreak::testing
