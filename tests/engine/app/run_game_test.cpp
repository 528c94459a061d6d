// A whole run in-process: the store is there before the scene loads, the quit callbacks run
// before the save, and every error a player or designer can cause ends the run with one line
// naming what and where.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/prefs_service.h"
#include "engine/app/run_app.h"
#include "engine/app/asset_root.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/store/clock.h"
#include "engine/store/prefs_store.h"
#include "engine/app/event_log.h"
#include "engine/input/input_source.h"
#include "tests/engine/store/temp_folder.h"

namespace cb {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
  // Binary mode keeps the bytes as they are, so two reads can be compared exactly. A file that
  // cannot be opened reads as an empty text.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Counts runs from the store when it starts; at quit writes the frame count and its note.
class QuitSaver : public Component {
  CB_COMPONENT(QuitSaver, Component)
 public:
  std::string note;
  void Start() override {
    PrefsStore& store = scene().Service<PrefsService>().store();
    // The first run finds no "runs" key and is expected to store 1, so a missing count stands for
    // 0. A higher number later would mean that Start ran again on the same store.
    store.SetInt("runs", store.GetInt("runs") + 1);
    // The width is copied at start, so the stored value shows whether the screen size was set
    // before this component started.
    store.SetInt("screenWidth", scene().Service<Input>().screenWidth());
  }
  void OnApplicationQuit() override {
    PrefsStore& store = scene().Service<PrefsService>().store();
    // The frame count is written at quit, so the tests can tell from the store how far a run got
    // and that its save took place.
    store.SetInt("quitFrame", static_cast<int32_t>(scene().time().frameCount()));
    store.SetString("note", note);
  }
};
// The field is described by name so that the scene file can fill `note`; the first test expects
// the text from there back in the store.
void QuitSaver::Describe(TypeBuilder<QuitSaver>& t) { t.Field("note", &QuitSaver::note); }

struct RunGameFixture : ::testing::Test {
  // GoogleTest builds a new fixture for each test, so the tests do not share this folder, while
  // several runs within one test do share its saves.
  testing::TempFolder temp;
  FixedClock clock{Instant{std::chrono::seconds(1700000000)}};
  std::ostringstream errors;

  // Gives a working five-frame headless run. Tests change single fields of it, so an error can be
  // traced to the field that was changed.
  AppConfig Config(const char* scene) {
    AppConfig c;
    c.headless = true;
    c.scene = scene;
    c.frames = 5;
    c.saveDir = temp.path() / "saves";
    c.configDir = temp.path() / "config";
    return c;
  }
  // Returns the run's exit code: the tests expect 0 for success, 1 for an error met while loading,
  // running or writing, and 2 for options that are refused. Left empty, `autoplay` gives the run
  // no bot.
  int Run(const AppConfig& config, std::function<std::unique_ptr<InputSource>(Scene&)> autoplay = {}) {
    AppHooks hooks;
    hooks.makeAutoplay = std::move(autoplay);
    // The fixture scenes name this component, so its type has to be registered before a scene is
    // loaded.
    hooks.registerTypes = [](TypeRegistry& r) { r.Add<QuitSaver>(); };
    // Stands for the services a run sets up before loading (a window sets its screen size).
    hooks.prepareScene = [](Scene& scene, const AppConfig& c) {
      if (c.headless) scene.Service<Input>().SetScreenSize(720, 1280);
    };
    RunEnvironment env;
    env.assetRoot = fs::path(CAGEBREAK_SOURCE_DIR) / "assets";
    env.clock = &clock;
    // What would be printed for the user lands in `errors`, where the tests read it. It adds up
    // over runs until a test empties it.
    env.errors = &errors;
    return RunGame(config, hooks, env);
  }
};

TEST_F(RunGameFixture, QuitCallbacksRunBeforeTheSaveAndTheStoreIsReadyBeforeStart) {
  ASSERT_EQ(Run(Config("tests/fixtures/app/quit_saver.json")), 0) << errors.str();
  EXPECT_EQ(errors.str(), "");
  {
    // The inner block destroys this store before the second run opens the same folder.
    PrefsStore store = PrefsStore::Open(temp.path() / "saves");
    // The fallback of -1 cannot be mistaken for a frame count, so a missing key and a stored 0 are
    // told apart; the zero-frame run below depends on that.
    EXPECT_EQ(store.GetInt("quitFrame", -1), 5);
    EXPECT_EQ(store.GetString("note"), "saved at quit");
    EXPECT_EQ(store.GetInt("runs"), 1);
    EXPECT_EQ(store.GetInt("screenWidth"), 720) << "prepareScene ran before the scene's components";
  }
  AppConfig again = Config("tests/fixtures/app/quit_saver.json");
  again.frames = 0;  // no frame at all: the component never starts, yet the quit path runs
  ASSERT_EQ(Run(again), 0) << errors.str();
  PrefsStore store = PrefsStore::Open(temp.path() / "saves");
  // The first run left 5 here, so 0 proves that the second run's quit callback ran and was saved
  // too.
  EXPECT_EQ(store.GetInt("quitFrame", -1), 0);
  EXPECT_EQ(store.GetInt("runs"), 1) << "the saved count was read back; Start did not run";
}

TEST_F(RunGameFixture, PlayerAndDesignerErrorsGiveOneLineNamingWhatAndWhere) {
  // A regular file stands where the last case needs a folder, so the save folder beneath it cannot
  // be created.
  std::ofstream(temp.path() / "a-file") << "not a folder";
  struct Case {
    const char* name;
    std::function<void(AppConfig&)> change;
    std::string expected;  // part of the message
  };
  const Case cases[] = {
      {"JSON syntax", [](AppConfig& c) { c.scene = "tests/fixtures/app/bad_syntax.json"; },
       "tests/fixtures/app/bad_syntax.json"},
      {"missing scene", [](AppConfig& c) { c.scene = "tests/fixtures/app/no_such_scene.json"; },
       "tests/fixtures/app/no_such_scene.json"},
      {"unknown component", [](AppConfig& c) { c.scene = "tests/fixtures/app/unknown_component.json"; },
       "NoSuchComponent"},
      {"bad input script", [](AppConfig& c) { c.input = "tests/fixtures/app/bad_input.txt"; },
       "tests/fixtures/app/bad_input.txt:2: unknown action 'squeeze'"},
      {"missing input script", [](AppConfig& c) { c.input = "tests/fixtures/app/no_script.txt"; },
       "tests/fixtures/app/no_script.txt"},
      {"save folder under a file", [&](AppConfig& c) { c.saveDir = temp.path() / "a-file" / "saves"; },
       (temp.path() / "a-file" / "saves").string()},
  };
  for (const Case& c : cases) {
    // The stream is emptied for each case, since the line count below would otherwise include
    // earlier messages.
    errors.str("");
    AppConfig config = Config("tests/fixtures/app/quit_saver.json");
    c.change(config);
    EXPECT_EQ(Run(config), 1) << c.name;
    const std::string message = errors.str();
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the prefix.
    EXPECT_EQ(message.rfind("cagebreak: ", 0), 0u) << c.name << ": " << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << c.name << ": one line: " << message;
  }
  // The `&&` stops at a missing file, so the store is opened only if one is already there to look
  // into.
  EXPECT_FALSE(fs::exists(temp.path() / "saves" / "prefs.sqlite") &&
               PrefsStore::Open(temp.path() / "saves").HasKey("quitFrame"))
      << "a refused run never reaches the quit path";
}

TEST_F(RunGameFixture, AnUnwritableDumpIsReportedAfterTheSave) {
  AppConfig config = Config("tests/fixtures/app/quit_saver.json");
  // The parent folder does not exist, so the dump cannot be created, while the scene itself loads
  // and plays normally.
  config.dumpScene = temp.path() / "no-folder" / "dump.json";
  EXPECT_EQ(Run(config), 1);
  EXPECT_NE(errors.str().find((temp.path() / "no-folder" / "dump.json").string()), std::string::npos) << errors.str();
  EXPECT_EQ(PrefsStore::Open(temp.path() / "saves").GetInt("quitFrame", -1), 5) << "the save is not lost";
}

// An output pointed at what the run reads is refused before anything is opened: writing it
// would empty the scene or wipe the save.
TEST_F(RunGameFixture, AnOutputOverTheSceneAnAssetOrTheStoreIsRefusedAndLeavesItWhole) {
  // The run gets a copy of the scene, so a failed refusal in the first two cases would damage the
  // copy and not the fixture.
  fs::copy_file(fs::path(CAGEBREAK_SOURCE_DIR) / "tests/fixtures/app/quit_saver.json", temp.path() / "scene.json");
  const std::string sceneText = ReadText(temp.path() / "scene.json");
  ASSERT_EQ(Run(Config("tests/fixtures/app/quit_saver.json")), 0) << errors.str();  // a save to protect
  const fs::path store = temp.path() / "saves" / "prefs.sqlite";
  const fs::path shipped = fs::path(CAGEBREAK_SOURCE_DIR) / "assets" / "scenes" / "main.json";
  struct Case {
    std::function<void(AppConfig&)> change;
    const char* expected;
  };
  // The "." in the second case spells the scene's path differently, so comparing the paths as
  // plain text would not catch it. The last case points two outputs at one new file, which is
  // refused although nothing exists there yet.
  const Case cases[] = {
      {[&](AppConfig& c) { c.events = c.scene = temp.path() / "scene.json"; }, "would overwrite the scene being played"},
      {[&](AppConfig& c) { c.dumpScene = temp.path() / "." / "scene.json"; }, "would overwrite the scene being played"},
      {[&](AppConfig& c) { c.events = store; }, "would overwrite the saved game in"},
      {[&](AppConfig& c) { c.dumpScene = shipped; }, "would overwrite a file of the assets folder"},
      {[&](AppConfig& c) { c.input = c.events = fs::path(CAGEBREAK_SOURCE_DIR) / "tests/fixtures/app/taps.txt"; },
       "would overwrite the --input script"},
      {[&](AppConfig& c) { c.events = c.dumpScene = temp.path() / "out.json"; }, "--dump-scene"},
  };
  for (const Case& c : cases) {
    errors.str("");
    AppConfig config = Config((temp.path() / "scene.json").c_str());
    c.change(config);
    // Exit code 2 sets a refused command line apart from the 1 of a run that failed.
    EXPECT_EQ(Run(config), 2) << c.expected;
    const std::string message = errors.str();
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  }
  EXPECT_EQ(ReadText(temp.path() / "scene.json"), sceneText);
  EXPECT_EQ(PrefsStore::Open(temp.path() / "saves").GetInt("quitFrame", -1), 5) << "the save is whole";
  // Neither of the two outputs that shared this path was created, so the refusal came before
  // either was opened.
  EXPECT_FALSE(fs::exists(temp.path() / "out.json"));
}

// A full disk: the outputs that could not be written are named and the exit is 1, after the
// save, which is kept.
TEST_F(RunGameFixture, AnOutputThatCannotBeWrittenIsNamedAndTheSaveIsKept) {
  // On Linux /dev/full can be opened, but writing to it fails for lack of space, so these errors
  // show up when data is written out and not at opening.
  const std::pair<std::function<void(AppConfig&)>, const char*> cases[] = {
      {[](AppConfig& c) { c.events = "/dev/full"; }, "cannot write the event log /dev/full: No space left on device"},
      {[](AppConfig& c) { c.dumpScene = "/dev/full"; }, "cannot write the scene dump /dev/full: No space left on device"},
      {[](AppConfig& c) { c.frameCosts = "/dev/full"; }, "cannot write the frame costs /dev/full: No space left on device"},
  };
  // Logs an event every frame, so the event log has lines to lose.
  struct Logger : InputSource {
    explicit Logger(Scene& s) : scene(s) {}
    void Feed(Input&, const FrameStamp&) override { scene.Service<EventLog>().Write("tick", {}); }
    Scene& scene;
  };
  for (const auto& [change, expected] : cases) {
    errors.str("");
    // Without this the quitFrame saved by the previous case would satisfy the last check even if
    // this run had saved nothing.
    fs::remove_all(temp.path() / "saves");
    AppConfig config = Config("tests/fixtures/app/quit_saver.json");
    // Autoplay is what brings the Logger in: the run asks the factory passed below for its input
    // source.
    config.autoplay = true;
    change(config);
    EXPECT_EQ(Run(config, [](Scene& s) { return std::make_unique<Logger>(s); }), 1) << expected;
    EXPECT_NE(errors.str().find(expected), std::string::npos) << errors.str();
    EXPECT_EQ(PrefsStore::Open(temp.path() / "saves").GetInt("quitFrame", -1), 5) << expected;
  }
}

// The desktop and the browser build are compared frame by frame: one line for each frame
// that ran, numbered as the scene counts them.
TEST_F(RunGameFixture, FrameCostsHaveOneLineForEachFrameInOrder) {
  AppConfig config = Config("tests/fixtures/app/quit_saver.json");
  config.frameCosts = temp.path() / "costs.txt";
  ASSERT_EQ(Run(config), 0) << errors.str();
  std::istringstream lines(ReadText(*config.frameCosts));
  long long frame = 0, expected = 1;
  double seconds = -1;
  // The loop ends at the end of the text or at the first line that is not two numbers; stopping
  // early leaves `expected` below 6, which the check after the loop catches.
  while (lines >> frame >> seconds) {
    // `expected` moves on with each line read, so a skipped, repeated or swapped frame number
    // fails here.
    EXPECT_EQ(frame, expected++);
    EXPECT_GE(seconds, 0);
    EXPECT_LT(seconds, 10);
  }
  EXPECT_EQ(expected, 6) << "frames 1-5, then the end of the text";
}

// A bot that presses a key every frame, so the scene sees it was fed before each frame.
class KeyEveryFrame : public InputSource {
 public:
  // The counters belong to the test and are held by reference, so they can still be read after the
  // run has destroyed the bot.
  explicit KeyEveryFrame(int& made, int& fed) : fed_(fed) { ++made; }
  void Feed(Input& input, const FrameStamp&) override {
    ++fed_;
    // The key goes down and up within one feed, so it is not left held when the next frame is fed.
    input.Push(InputEvent::KeyDown(Key::E));
    input.Push(InputEvent::KeyUp(Key::E));
  }

 private:
  int& fed_;
};

TEST_F(RunGameFixture, AutoplayFeedsTheGamesBotBeforeEveryFrameAndTheEventLogIsOpenedFirst) {
  int made = 0, fed = 0;
  AppConfig config = Config("tests/fixtures/app/quit_saver.json");
  config.autoplay = true;
  config.events = temp.path() / "events.jsonl";
  // The run calls this while it is setting up, so the check inside shows the state of the log at
  // the moment the bot is made.
  auto bot = [&](Scene& scene) -> std::unique_ptr<InputSource> {
    EXPECT_TRUE(scene.Service<EventLog>().open()) << "the bot may log from its first frame";
    return std::make_unique<KeyEveryFrame>(made, fed);
  };
  ASSERT_EQ(Run(config, bot), 0) << errors.str();
  EXPECT_EQ(made, 1);
  // Five feeds for five frames: none is skipped and none is added after the last.
  EXPECT_EQ(fed, 5);
  EXPECT_TRUE(fs::exists(temp.path() / "events.jsonl"));

  // Autoplay stays on, but this time no factory is passed, so the run is refused as a usage error
  // that names the option.
  config.events.reset();
  errors.str("");
  EXPECT_EQ(Run(config), 2) << "no bot to play with";
  EXPECT_NE(errors.str().find("--autoplay"), std::string::npos) << errors.str();
}

TEST(AssetRoot, FoundBesideBinAndNamedWhenMissing) {
  testing::TempFolder temp;
  // Only the assets folder is created. The program's own path need not exist, because the root is
  // worked out from it: bin/cagebreak leads to share/cagebreak/assets beside bin.
  fs::create_directories(temp.path() / "share" / "cagebreak" / "assets");
  EXPECT_EQ(FindAssetRoot(temp.path() / "bin" / "cagebreak"), temp.path() / "share" / "cagebreak" / "assets");
  try {
    // From elsewhere/deeper/cagebreak the same rule leads to elsewhere/share/cagebreak/assets.
    // That folder is missing, and the error has to give its full path.
    FindAssetRoot(temp.path() / "elsewhere" / "deeper" / "cagebreak");
    FAIL() << "a missing asset folder was accepted";
  } catch (const AssetRootError& e) {
    EXPECT_NE(std::string(e.what()).find((temp.path() / "elsewhere" / "share" / "cagebreak" / "assets").string()),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace cb
