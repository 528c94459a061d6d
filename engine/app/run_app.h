#pragma once
// The whole run of the game, from the command line to the exit code:
//
//   int main(int argc, char** argv) {
//     cb::AppHooks hooks;
//     hooks.registerTypes = [](cb::TypeRegistry& r) { cb::RegisterPhysicsTypes(r); ... };
//     hooks.registerAssets = [](cb::AssetLibrary& a, const cb::TypeRegistry& r) { ... };
//     hooks.prepareScene = [](cb::Scene& s, const cb::AppConfig& c) { ... };
//     return cb::RunApp(argc, argv, hooks);
//   }
//
// A run: find the assets, open the preference store, read the input script, register types
// and asset loaders, make the scene and prepare its services, load the scene file, run
// frames (main_loop.h) until the limit or a quit request, then quit: the components' quit
// callbacks (Scene::Quit), the store's save, and the scene dump when asked for.
//
// Exit codes: 0 done; 1 something the run needs is missing or bad (scene file, asset, input
// script, save folder, dump file), reported in one line naming what and where; 2 a bad
// command line. An error inside a frame also exits 1, without the quit callbacks or the save:
// a half-run frame's state is not worth keeping over the last good save.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>

#include "engine/app/app_config.h"
#include "engine/store/save_folder.h"

namespace cb {

class AssetLibrary;
class Clock;
class FrameClock;
class GizmoChannels;
class InputSource;
class Scene;
class TypeRegistry;

struct AppHooks {
  // Component types scene files may name: each engine folder's Register<Folder>Types, then
  // the game's.
  std::function<void(TypeRegistry&)> registerTypes;
  // Asset loaders by asset type name: each engine folder's Register<Folder>Assets, then the
  // game's. Runs after registerTypes (template loading needs the types).
  std::function<void(AssetLibrary&, const TypeRegistry&)> registerAssets;
  // After the scene is made (its Input and PrefsService ready), before its file loads, so
  // the services a run needs are set up before any component is created: a silent sound
  // output for headless runs, later the window.
  std::function<void(Scene&, const AppConfig&)> prepareScene;
  // --autoplay: the game's bot, an input source that reads the scene as a player sees it and
  // feeds the pointer. Made once the scene exists, before its file loads. A run asking for
  // autoplay without this hook is refused.
  std::function<std::unique_ptr<InputSource>(Scene&)> makeAutoplay;
  // --dev: the game's own debug-drawing channels for the developer overlay (the engine adds
  // colliders, navigation paths and the camera rig). Called only in --dev runs.
  std::function<void(GizmoChannels&)> addDevGizmos;
};

// Parses argv and runs; returns the exit code.
int RunApp(int argc, const char* const* argv, const AppHooks& hooks);

// What RunApp reads from the process, given as values so tests can run a game in-process.
struct RunEnvironment {
  std::filesystem::path assetRoot;
  SaveFolderEnvironment saveFolder;  // XDG_DATA_HOME and HOME
  const Clock* clock = nullptr;      // nullptr: the system clock
  std::ostream* errors = nullptr;    // nullptr: std::cerr
  // Tests: a headless run at real time on this clock, frame times and all, as a window runs.
  FrameClock* realTimeClock = nullptr;
};

// One run of a parsed command line (help and version already handled); returns the exit code.
int RunGame(const AppConfig& config, const AppHooks& hooks, const RunEnvironment& environment);

}  // namespace cb
