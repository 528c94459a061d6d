#include "engine/app/run_app.h"

#include <chrono>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

#include "engine/app/asset_root.h"
#include "engine/app/main_loop.h"
#include "engine/app/output_file.h"
#include "engine/app/output_paths.h"
#include "engine/app/prefs_service.h"
#include "engine/app/quit_signal.h"
#include "engine/app/save_point.h"
#include "engine/core/scene.h"
#include "engine/app/event_log.h"
#include "engine/input/input.h"
#include "engine/input/input_recorder.h"
#include "engine/input/scripted_input.h"
#include "engine/render/game_view.h"
#include "engine/render/screenshot.h"
#include "engine/render/sdl_input_source.h"
#include "engine/scene/scene_dump.h"
#include "engine/scene/scene_loader.h"
#include "engine/store/clock.h"
#include "engine/store/prefs_store.h"
#include "engine/store/save_folder.h"
#include "engine/store/store_error.h"

#ifndef CAGEBREAK_VERSION
#define CAGEBREAK_VERSION "unknown"
#endif

namespace cb {

namespace fs = std::filesystem;

namespace {

constexpr const char* kShippedScene = "scenes/main.json";


// A windowed run with an input script: the script plays its taps, the window still reports
// being closed (and its own pointer and keys).
class ScriptAndWindow : public InputSource {
 public:
  ScriptAndWindow(InputSource& script, InputSource& window) : script_(script), window_(window) {}
  void Feed(Input& input, const FrameStamp& next) override {
    window_.Feed(input, next);
    script_.Feed(input, next);
  }
  bool QuitRequested() const override { return window_.QuitRequested() || script_.QuitRequested(); }

 private:
  InputSource& script_;
  InputSource& window_;
};

}  // namespace

int RunGame(const AppConfig& config, const AppHooks& hooks, const RunEnvironment& environment) {
  std::ostream& err = environment.errors ? *environment.errors : std::cerr;
  auto report = [&err](const std::string& message) { err << "cagebreak: " << message << '\n'; };

  // Before anything slow, so Ctrl-C during loading still quits through the save.
  QuitSignalHandlers signals;

  std::unique_ptr<SystemClock> systemClock;
  const Clock* clock = environment.clock;
  if (!clock) clock = (systemClock = std::make_unique<SystemClock>()).get();
  std::optional<ShiftedClock> shiftedClock;
  if (config.clockShift != 0)
    clock = &shiftedClock.emplace(*clock, std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                              std::chrono::duration<double>(config.clockShift)));

  const std::string scenePath =
      config.scene ? fs::absolute(*config.scene).lexically_normal().string() : std::string(kShippedScene);
  std::optional<PrefsStore> store;
  std::optional<ScriptedInput> script;
  try {
    const fs::path saveFolder = ResolveSaveFolder(config.saveDir, environment.saveFolder);
    try {
      RefuseOutputsOverInputs(config, {config.scene ? fs::path(scenePath) : environment.assetRoot / kShippedScene,
                                       environment.assetRoot, saveFolder});
    } catch (const UsageError& e) {
      report(e.what());
      return 2;
    }
    // Open creates the folder (and says so when it cannot).
    store.emplace(PrefsStore::Open(saveFolder, [&report](const std::string& notice) { report(notice); }));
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

  // The window opens before the scene loads, so components see the real screen size.
  std::unique_ptr<GameView> view;
  std::unique_ptr<SdlInputSource> windowInput;
  std::unique_ptr<ScriptAndWindow> bothInputs;
  if (!config.headless) {
    try {
      view = std::make_unique<GameView>(WindowOptions{});
    } catch (const std::exception& e) {
      report(std::string(e.what()) + "; --headless runs without a window");
      return 1;
    }
    windowInput = std::make_unique<SdlInputSource>(view->window());
  }

  Scene::Options options;
  options.seed = config.seed;
  options.assets = &library;
  Scene scene(options);
  Input& input = scene.Service<Input>();
  if (view) {
    Vec2 size = view->window().drawableSize();
    input.SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
  }
  scene.Service<PrefsService>().Attach(*store, *clock);
  if (hooks.prepareScene) hooks.prepareScene(scene, config);
  if (config.events) {
    try {
      scene.Service<EventLog>().Open(*config.events);
    } catch (const std::exception& e) {
      report(e.what());
      return 1;
    }
  }

  // The pointer is driven by the script or the bot (the command line allows one of them); a
  // window still reports its own events, so closing it quits.
  std::unique_ptr<InputSource> bot;
  if (config.autoplay) {
    if (!hooks.makeAutoplay) {
      report("--autoplay: this program has no bot to play with; run the game executable");
      return 2;
    }
    bot = hooks.makeAutoplay(scene);
  }
  InputSource* driver = bot ? bot.get() : script ? static_cast<InputSource*>(&*script) : nullptr;
  if (driver && windowInput) bothInputs = std::make_unique<ScriptAndWindow>(*driver, *windowInput);
  InputSource* source = bothInputs    ? static_cast<InputSource*>(bothInputs.get())
                        : windowInput ? static_cast<InputSource*>(windowInput.get())
                                      : driver;
  // --record sees every event whichever source pushed it, and every frame's length.
  std::optional<OutputFile> recordFile;
  std::optional<InputRecorder> recorder;
  if (config.record) {
    try {
      recordFile.emplace(*config.record, "input recording");
    } catch (const std::exception& e) {
      report(e.what());
      return 1;
    }
    recorder.emplace(input, source, [&recordFile](std::string_view line) { recordFile->Write(line); });
    source = &*recorder;
  }

  try {
    LoadSceneFile(scene, registry, scenePath, &QuitSignalHandlers::Received);
  } catch (const std::exception& e) {
    // A quit asked for while loading: nothing has run, so there is nothing to save.
    if (QuitSignalHandlers::Received()) return 0;
    report(e.what());
    return 1;
  }

  LoopOptions loop;
  loop.frameTime = config.fixedDt;
  loop.frames = config.frames;
  loop.seconds = config.seconds;
  loop.realTime = !config.headless || environment.realTimeClock;
  loop.clock = environment.realTimeClock;
  if (view)
    loop.afterFrame = [&] {
      view->Render(scene);
      view->Present();
    };
  // Every output is checked and put in place whole; the first that fails makes the exit 1.
  int exitCode = 0;
  auto output = [&](const std::function<void()>& write) {
    try {
      write();
    } catch (const std::exception& e) {
      report(e.what());
      exitCode = 1;
    }
  };
  std::optional<RgbaImage> lastFrame;
  // The recording ends where the run did, also when a frame failed: it replays the failure.
  auto finishRecording = [&] {
    if (!recorder) return;
    recorder->Finish(scene.time().frameCount());
    recorder.reset();
    output([&] { recordFile->Commit(); });
  };
  try {
    RunMainLoop(scene, source, loop, &QuitSignalHandlers::Received);
    // The state the last frame left, drawn once more into the back buffer and read back; it is
    // written after the save, so a screenshot that cannot be written loses no progress.
    if (view && config.screenshot) {
      view->Render(scene);
      lastFrame = view->Screenshot();
    }
  } catch (const std::exception& e) {
    std::string message = "stopped in frame ";
    message += std::to_string(scene.time().frameCount());
    message += ": ";
    message += e.what();
    message += " (progress of this run is not saved)";
    report(message);
    output([&] { scene.Service<EventLog>().Close(); });  // the events up to the bad frame
    finishRecording();
    return 1;
  }

  output([&] { QuitAndSave(scene, *store); });
  if (lastFrame) output([&] { WriteOutputFile(*config.screenshot, "screenshot", EncodePng(*lastFrame)); });
  if (config.dumpScene) output([&] { WriteOutputFile(*config.dumpScene, "scene dump", DumpScene(scene)); });
  output([&] { scene.Service<EventLog>().Close(); });
  finishRecording();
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
