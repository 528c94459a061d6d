#include "engine/app/run_app.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "engine/app/asset_root.h"
#include "engine/app/main_loop.h"
#include "engine/app/prefs_service.h"
#include "engine/app/quit_signal.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/scene_dump.h"
#include "engine/scene/scene_loader.h"
#include "engine/store/clock.h"
#include "engine/store/prefs_store.h"
#include "engine/store/store_error.h"

#ifndef CAGEBREAK_VERSION
#define CAGEBREAK_VERSION "unknown"
#endif

namespace cb {

namespace fs = std::filesystem;

namespace {

constexpr const char* kShippedScene = "scenes/main.json";

void WriteDump(const Scene& scene, const fs::path& file) {
  const std::string text = DumpScene(scene);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out)
    throw std::runtime_error("cannot write the scene dump " + fs::absolute(file).string() +
                             ": check that its folder exists and is writable");
}

}  // namespace

int RunGame(const AppConfig& config, const AppHooks& hooks, const RunEnvironment& environment) {
  std::ostream& err = environment.errors ? *environment.errors : std::cerr;
  auto report = [&err](const std::string& message) { err << "cagebreak: " << message << '\n'; };

  if (!config.headless)
    report("this build has no window yet: running the headless loop at the real frame rate "
           "(--headless runs it without this note, as fast as it can)");

  // Before anything slow, so Ctrl-C during loading still quits through the save.
  QuitSignalHandlers signals;

  std::unique_ptr<SystemClock> systemClock;
  const Clock* clock = environment.clock;
  if (!clock) clock = (systemClock = std::make_unique<SystemClock>()).get();

  std::optional<PrefsStore> store;
  std::optional<ScriptedInput> script;
  try {
    store.emplace(PrefsStore::Open(PrepareSaveFolder(config.saveDir, environment.saveFolder),
                                   [&report](const std::string& notice) { report(notice); }));
    if (config.input) script.emplace(ScriptedInput::FromFile(*config.input));
  } catch (const std::exception& e) {
    report(e.what());
    return 1;
  }

  // The registry and the library outlive the scene (templates hold types; components hold assets).
  TypeRegistry registry;
  AssetLibrary library(environment.assetRoot);
  if (hooks.registerTypes) hooks.registerTypes(registry);
  if (hooks.registerAssets) hooks.registerAssets(library, registry);

  Scene::Options options;
  options.seed = config.seed;
  options.assets = &library;
  Scene scene(options);
  scene.Service<Input>();
  scene.Service<PrefsService>().Attach(*store, *clock);
  if (hooks.prepareScene) hooks.prepareScene(scene, config);

  const std::string scenePath =
      config.scene ? fs::absolute(*config.scene).lexically_normal().string() : std::string(kShippedScene);
  try {
    LoadSceneFile(scene, registry, scenePath);
  } catch (const std::exception& e) {
    report(e.what());
    return 1;
  }

  LoopOptions loop;
  loop.frameTime = config.fixedDt;
  loop.frames = config.frames;
  loop.seconds = config.seconds;
  loop.realTime = !config.headless;
  // The window's input source takes the script's place in windowed runs once engine/render
  // has a window; the loop does not change.
  try {
    RunMainLoop(scene, script ? &*script : nullptr, loop, &QuitSignalHandlers::Received);
  } catch (const std::exception& e) {
    std::string message = "stopped in frame ";
    message += std::to_string(scene.time().frameCount());
    message += ": ";
    message += e.what();
    message += " (progress of this run is not saved)";
    report(message);
    return 1;
  }

  int exitCode = 0;
  try {
    scene.Quit();
    store->Save();
  } catch (const std::exception& e) {
    report(e.what());
    exitCode = 1;
  }
  if (config.dumpScene) {
    try {
      WriteDump(scene, *config.dumpScene);
    } catch (const std::exception& e) {
      report(e.what());
      exitCode = 1;
    }
  }
  return exitCode;
}

int RunApp(int argc, const char* const* argv, const AppHooks& hooks) {
  AppConfig config;
  try {
    config = ParseAppConfig(argc, argv);
  } catch (const UsageError& e) {
    std::cerr << "cagebreak: " << e.what() << " (see cagebreak --help)\n";
    return 2;
  }
  if (config.help) {
    std::cout << UsageText();
    return 0;
  }
  if (config.version) {
    std::cout << "cagebreak " CAGEBREAK_VERSION "\n";
    return 0;
  }

  RunEnvironment environment;
  environment.saveFolder = SaveFolderEnvironment::FromProcess();
  try {
    environment.assetRoot = FindAssetRoot(ExecutablePath(argc > 0 ? argv[0] : nullptr));
  } catch (const AssetRootError& e) {
    std::cerr << "cagebreak: " << e.what() << '\n';
    return 1;
  }
  return RunGame(config, hooks, environment);
}

}  // namespace cb
