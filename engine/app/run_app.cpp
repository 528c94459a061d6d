#include "engine/app/run_app.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/app/asset_root.h"
#include "engine/app/main_loop.h"
#include "engine/app/output_file.h"
#include "engine/app/output_paths.h"
#include "engine/app/prefs_service.h"
#include "engine/app/quit_request.h"
#include "engine/app/quit_signal.h"
#include "engine/app/save_point.h"
#include "engine/app/screenshot_path.h"
#include "engine/app/settings_service.h"
#include "engine/app/settings_store.h"
#include "engine/core/frame_timings.h"
#include "engine/core/scene.h"
#include "engine/app/event_log.h"
#include "engine/input/input.h"
#include "engine/input/input_recorder.h"
#include "engine/input/scripted_input.h"
#include "engine/overlay/dev_overlay.h"
#include "engine/overlay/overlay_view.h"
#include "engine/platform/browser_console.h"
#include "engine/platform/frame_driver.h"
#include "engine/platform/page_lifecycle.h"
#include "engine/platform/page_query.h"
#include "engine/platform/persistent_files.h"
#include "engine/render/gizmo_channels.h"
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

// F12: the frame just drawn, into the data folder; the path goes to stdout for the player.
void SaveScreenshotKey(GameView& view, const fs::path& dataFolder, const Clock& clock,
                       const std::function<void(const std::string&)>& report) {
  try {
    const fs::path path = NextScreenshotPath(dataFolder, clock);
    WriteOutputFile(path, "screenshot", EncodePng(view.Screenshot()));
    std::cout << "cagebreak: screenshot saved to " << path.string() << std::endl;
  } catch (const std::exception& e) {
    report(e.what());
  }
}

// F11 and the window manager change the window behind the settings' back: follow them, so the
// next launch opens as this one was left. A fullscreen window keeps the size it came from.
void KeepWindowInSettings(const Window& window, SettingsService& settings) {
  Settings s = settings.current();
  s.fullscreen = window.fullscreen();
  if (!s.fullscreen) {
    s.windowWidth = window.width();
    s.windowHeight = window.height();
  }
  if (!(s.Clamped() == settings.current())) settings.Change(s);
}

// Everything one run holds, on the heap: in the browser the frames run after RunGame has
// returned (engine/platform/frame_driver.h).
class GameRun {
 public:
  GameRun(const AppConfig& config, const AppHooks& hooks, const RunEnvironment& environment)
      : config_(config), hooks_(hooks), err_(environment.errors ? *environment.errors : std::cerr),
        library_(environment.assetRoot) {
    clock_ = environment.clock;
    if (!clock_) clock_ = (systemClock_ = std::make_unique<SystemClock>()).get();
    if (config.clockShift != 0)
      clock_ = &shiftedClock_.emplace(*clock_, std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                                   std::chrono::duration<double>(config.clockShift)));
  }

  // Everything before the first frame. Returns an exit code when the run cannot start.
  std::optional<int> Prepare(const RunEnvironment& environment);
  // The desktop's loop, to the end of the run.
  void RunFrames();
  // One frame handed over by the browser at `now` (seconds); false once the run has ended.
  bool BrowserFrame(double now);
  // After the last frame: the quit callbacks, the save, the dump. Returns the exit code.
  int Finish();
  // The page went to the background and may be closed without another event: save now, as
  // at a quit, and go on playing when it comes back.
  void PageHidden();
  void PageShown() { stepper_->ForgetWallClock(); }
  std::string Dump() const { return DumpScene(*scene_); }
  // --frame-costs: "frame seconds" a line; nanoseconds are the steady clock's finest step.
  std::string FrameCostsText() const {
    std::string text;
    char line[64];
    for (const FrameStepCost& c : frameCosts_) {
      std::snprintf(line, sizeof line, "%lld %.9f\n", c.frame, c.seconds);
      text += line;
    }
    return text;
  }
  std::string CostsText() const {
    const FrameCosts& c = stepper_->costs();
    nlohmann::json text = {{"frames", c.frames},
                           {"stepSeconds", c.stepSeconds},
                           {"wholeSeconds", c.wholeSeconds},
                           {"longestWholeSeconds", c.longestWholeSeconds},
                           {"longestFrame", c.longestFrame}};
    return text.dump();
  }

 private:
  void Report(const std::string& message) { err_ << "cagebreak: " << message << '\n'; }
  // A signal, or the game's own Quit (the pause screen's).
  bool QuitRequested() const {
    return QuitSignalHandlers::Received() || (scene_ && scene_->Service<QuitRequest>().requested());
  }
  void ReportFrameError(const std::exception& e);
  // Runs one output's write; a failure is reported and makes the exit 1.
  void Output(const std::function<void()>& write, int& exitCode);
  // The event log and the recording, put in place whole (also after a failed frame: they
  // show and replay the failure).
  void CloseRecords(int& exitCode);
  // The scene's frame into the back buffer, with the developer overlay over it when shown.
  void Draw();

  AppConfig config_;
  const AppHooks& hooks_;
  std::ostream& err_;
  // Before anything slow, so Ctrl-C during loading still quits through the save.
  QuitSignalHandlers signals_;
  std::unique_ptr<SystemClock> systemClock_;
  std::optional<ShiftedClock> shiftedClock_;
  const Clock* clock_ = nullptr;
  std::optional<PrefsStore> store_;
  std::filesystem::path saveFolder_;  // also where F12's screenshots go
  std::unique_ptr<SettingsFile> settingsFile_;
  std::optional<ScriptedInput> script_;
  // The registry and the library outlive the scene (templates hold types; components hold assets).
  TypeRegistry registry_;
  AssetLibrary library_;
  std::unique_ptr<GameView> view_;
  std::unique_ptr<SdlInputSource> windowInput_;
  std::unique_ptr<ScriptAndWindow> bothInputs_;
  std::unique_ptr<Scene> scene_;
  // --dev; after the scene and the window so that both outlive them.
  std::shared_ptr<DevOverlay> overlay_;
  std::unique_ptr<OverlayView> overlayView_;
  std::unique_ptr<InputSource> bot_;
  InputSource* source_ = nullptr;
  // --record sees every event whichever source pushed it, and every frame's length.
  std::optional<OutputFile> recordFile_;
  std::optional<InputRecorder> recorder_;
  LoopOptions loop_;
  std::unique_ptr<FrameStepper> stepper_;
  std::vector<FrameStepCost> frameCosts_;  // --frame-costs
  std::optional<int> failed_;  // the exit code of a frame that threw
};

std::optional<int> GameRun::Prepare(const RunEnvironment& environment) {
  const std::string scenePath =
      config_.scene ? fs::absolute(*config_.scene).lexically_normal().string() : std::string(kShippedScene);
  try {
    const fs::path saveFolder = ResolveSaveFolder(config_.saveDir, environment.saveFolder);
    saveFolder_ = saveFolder;
    try {
      RefuseOutputsOverInputs(config_, {config_.scene ? fs::path(scenePath) : environment.assetRoot / kShippedScene,
                                        environment.assetRoot, saveFolder});
    } catch (const UsageError& e) {
      Report(e.what());
      return 2;
    }
    // Open creates the folder (and says so when it cannot).
    store_.emplace(PrefsStore::Open(saveFolder, [this](const std::string& notice) { Report(notice); }));
    if (config_.input) script_.emplace(ScriptedInput::FromFile(*config_.input));
  } catch (const std::exception& e) {
    Report(e.what());
    return 1;
  }

  if (hooks_.registerTypes) hooks_.registerTypes(registry_);
  if (hooks_.registerAssets) hooks_.registerAssets(library_, registry_);

  // Settings never stop a run: without a folder for them they last this run only.
  try {
    settingsFile_ = std::make_unique<SettingsFile>(ResolveConfigFolder(config_.configDir, environment.saveFolder),
                                                   [this](const std::string& notice) { Report(notice); });
  } catch (const std::exception& e) {
    Report(std::string(e.what()) + "; the settings last this run only");
  }
  const Settings launchSettings = settingsFile_ ? settingsFile_->Load() : Settings{};

  // The window opens before the scene loads, so components see the real screen size.
  if (!config_.headless) {
    try {
      WindowOptions window;
      window.width = launchSettings.windowWidth;
      window.height = launchSettings.windowHeight;
      window.fullscreen = launchSettings.fullscreen;
      view_ = std::make_unique<GameView>(window);
    } catch (const std::exception& e) {
      Report(std::string(e.what()) + "; --headless runs without a window");
      return 1;
    }
    windowInput_ = std::make_unique<SdlInputSource>(view_->window());
  }

  Scene::Options options;
  options.seed = config_.seed;
  options.assets = &library_;
  scene_ = std::make_unique<Scene>(options);
  Scene& scene = *scene_;
  Input& input = scene.Service<Input>();
  if (view_) {
    Vec2 size = view_->window().drawableSize();
    input.SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
  }
  scene.Service<PrefsService>().Attach(*store_, *clock_);
  SettingsService& settings = scene.Service<SettingsService>();
  if (view_) settings.applyToWindow = [this](const Settings& s) { view_->window().SetFullscreen(s.fullscreen); };
  if (settingsFile_) settings.Attach(*settingsFile_);
  if (hooks_.prepareScene) hooks_.prepareScene(scene, config_);
  // Made before the scene file loads, so the first frame is timed.
  if (config_.dev) {
    overlay_ = std::make_shared<DevOverlay>(scene);
    // Its saves go into the scene file this run plays, and nowhere else.
    overlay_->SetSceneFile(config_.scene ? fs::path(scenePath) : environment.assetRoot / kShippedScene,
                           [](const fs::path& file, std::string_view text) { WriteOutputFile(file, "scene file", text); });
    if (hooks_.addDevGizmos) hooks_.addDevGizmos(scene.Service<GizmoChannels>());
    // The log outlives the overlay (components may still log while the scene is torn down).
    scene.Service<EventLog>().SetListener([weak = std::weak_ptr<DevOverlay>(overlay_)](const std::string& line) {
      if (auto o = weak.lock()) o->NoteEvent(line);
    });
    if (view_) {
      try {
        overlayView_ = std::make_unique<OverlayView>(view_->window(), *overlay_);
      } catch (const std::exception& e) {
        Report(e.what());
        return 1;
      }
      windowInput_->SetEventTap([this](const SDL_Event& e) { return overlayView_->HandleEvent(e); });
    }
  }
  if (config_.events) {
    try {
      scene.Service<EventLog>().Open(*config_.events);
    } catch (const std::exception& e) {
      Report(e.what());
      return 1;
    }
  }

  // The pointer is driven by the script or the bot (the command line allows one of them); a
  // window still reports its own events, so closing it quits.
  if (config_.autoplay) {
    if (!hooks_.makeAutoplay) {
      Report("--autoplay: this program has no bot to play with; run the game executable");
      return 2;
    }
    bot_ = hooks_.makeAutoplay(scene);
  }
  InputSource* driver = bot_ ? bot_.get() : script_ ? static_cast<InputSource*>(&*script_) : nullptr;
  if (driver && windowInput_) bothInputs_ = std::make_unique<ScriptAndWindow>(*driver, *windowInput_);
  source_ = bothInputs_    ? static_cast<InputSource*>(bothInputs_.get())
            : windowInput_ ? static_cast<InputSource*>(windowInput_.get())
                           : driver;
  if (config_.record) {
    try {
      recordFile_.emplace(*config_.record, "input recording");
    } catch (const std::exception& e) {
      Report(e.what());
      return 1;
    }
    recorder_.emplace(input, source_, [this](std::string_view line) { recordFile_->Write(line); });
    source_ = &*recorder_;
  }

  try {
    LoadSceneFile(scene, registry_, scenePath, &QuitSignalHandlers::Received);
  } catch (const std::exception& e) {
    // A quit asked for while loading: nothing has run, so there is nothing to save.
    if (QuitSignalHandlers::Received()) return 0;
    Report(e.what());
    return 1;
  }

  loop_.frameTime = config_.fixedDt;
  loop_.frames = config_.frames;
  loop_.seconds = config_.seconds;
  loop_.realTime = !config_.headless || environment.realTimeClock;
  loop_.clock = environment.realTimeClock;
  if (config_.frameCosts) loop_.eachFrameCost = &frameCosts_;
  if (overlay_) loop_.runFrame = [this] { return overlay_->ShouldRunFrame(); };
  if (view_)
    loop_.afterFrame = [this] {
      Draw();
      if (scene_->Service<Input>().KeyDownEvenPaused(Key::F12))
        SaveScreenshotKey(*view_, saveFolder_, *clock_, [this](const std::string& m) { Report(m); });
      KeepWindowInSettings(view_->window(), scene_->Service<SettingsService>());
      view_->Present();
    };
  stepper_ = std::make_unique<FrameStepper>(scene, source_, loop_, [this] { return QuitRequested(); });
  return std::nullopt;
}

void GameRun::Draw() {
  // The overlay counts in the render phase: it is what a --dev frame costs. Without --dev
  // the timer reads no clock.
  FrameLapTimer lap(overlay_ ? &overlay_->timings() : nullptr);
  view_->Render(*scene_);
  if (overlayView_) overlayView_->Draw();
  lap.Lap(FramePhase::Render);
}

void GameRun::ReportFrameError(const std::exception& e) {
  std::string message = "stopped in frame ";
  message += std::to_string(scene_->time().frameCount());
  message += ": ";
  message += e.what();
  message += " (progress of this run is not saved)";
  Report(message);
  failed_ = 1;
}

void GameRun::RunFrames() {
  try {
    RunMainLoop(*scene_, source_, loop_, [this] { return QuitRequested(); });
  } catch (const std::exception& e) {
    ReportFrameError(e);
  }
}

bool GameRun::BrowserFrame(double now) {
  try {
    if (stepper_->EndBeforeNextFrame()) return false;
    stepper_->RunFrame(now);
    // Headless in a page (measuring the engine's own frame cost): fixed frames as fast as
    // they go, as on the desktop, but the page gets control back every kHeadlessBatchSeconds.
    if (!loop_.realTime) {
      const auto batchBegin = std::chrono::steady_clock::now();
      constexpr std::chrono::duration<double> kHeadlessBatchSeconds(0.012);
      while (std::chrono::steady_clock::now() - batchBegin < kHeadlessBatchSeconds) {
        if (stepper_->EndBeforeNextFrame()) return false;
        stepper_->RunFrame(now);
      }
    }
    return true;
  } catch (const std::exception& e) {
    ReportFrameError(e);
    return false;
  }
}

void GameRun::PageHidden() {
  if (failed_) return;
  try {
    QuitAndSave(*scene_, *store_);
    FlushPersistentFiles();
  } catch (const std::exception& e) {
    Report(e.what());
  }
}

void GameRun::Output(const std::function<void()>& write, int& exitCode) {
  try {
    write();
  } catch (const std::exception& e) {
    Report(e.what());
    exitCode = 1;
  }
}

void GameRun::CloseRecords(int& exitCode) {
  Output([this] { scene_->Service<EventLog>().Close(); }, exitCode);
  if (!recorder_) return;
  recorder_->Finish(scene_->time().frameCount());
  recorder_.reset();
  Output([this] { recordFile_->Commit(); }, exitCode);
}

int GameRun::Finish() {
  // Every output is checked and put in place whole; the first that fails makes the exit 1.
  int exitCode = 0;
  if (failed_) {
    CloseRecords(exitCode);
    return *failed_;
  }
  // The state the last frame left, drawn once more into the back buffer and read back; it is
  // written after the save, so a screenshot that cannot be written loses no progress.
  std::optional<RgbaImage> lastFrame;
  try {
    if (view_ && config_.screenshot) {
      Draw();
      lastFrame = view_->Screenshot();
    }
  } catch (const std::exception& e) {
    ReportFrameError(e);
    CloseRecords(exitCode);
    return 1;
  }

  Output([this] {
    QuitAndSave(*scene_, *store_);
    FlushPersistentFiles();
  }, exitCode);
  if (lastFrame)
    Output([&] { WriteOutputFile(*config_.screenshot, "screenshot", EncodePng(*lastFrame)); }, exitCode);
  if (config_.dumpScene) Output([this] { WriteOutputFile(*config_.dumpScene, "scene dump", DumpScene(*scene_)); }, exitCode);
  if (config_.frameCosts) Output([this] { WriteOutputFile(*config_.frameCosts, "frame costs", FrameCostsText()); }, exitCode);
  CloseRecords(exitCode);
  return exitCode;
}

}  // namespace

int RunGame(const AppConfig& config, const AppHooks& hooks, const RunEnvironment& environment) {
  auto run = std::make_shared<GameRun>(config, hooks, environment);
  if (std::optional<int> exitCode = run->Prepare(environment)) return *exitCode;

  auto page = std::make_shared<PageLifecycle>([run] { run->PageHidden(); }, [run] { run->PageShown(); });
  // --dump-scene's text on demand: a page's test reads the scene as the desktop's reads the file.
  auto dump = std::make_shared<PageQuery>("cagebreakDumpScene", [run] { return run->Dump(); });
  auto costs = std::make_shared<PageQuery>("cagebreakFrameCosts", [run] { return run->CostsText(); });
  if (HandFramesToBrowser([run](double now) { return run->BrowserFrame(now); },
                          [run, page, dump, costs] {
                            // The frames' costs, for measuring, before the run's outputs.
                            EchoToBrowserConsole("cagebreak-costs ", run->CostsText());
                            // A page has no exit code: the console line stands in for it.
                            EchoToBrowserConsole("cagebreak: exit ", std::to_string(run->Finish()));
                          }))
    return 0;
  run->RunFrames();
  return run->Finish();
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
