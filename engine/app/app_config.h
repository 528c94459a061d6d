#pragma once
// The command line of `cagebreak`, read into one plain record. Parsing does not touch the
// disk: paths are checked when the run opens them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cb {

// The longest frame a run accepts, in seconds.
constexpr double kMaxFrameTime = 1.0;

struct AppConfig {
  bool headless = false;
  std::optional<std::filesystem::path> scene;  // absent: the shipped scenes/main.json
  // At most one of the two; neither: run until quit (a signal, later the window closing).
  std::optional<long long> frames;
  std::optional<double> seconds;  // run time, see docs/input-script.md "Timing"
  uint64_t seed = 1;
  float fixedDt = 1.0f / 60.0f;  // seconds per frame
  std::optional<std::filesystem::path> saveDir;
  // Seconds added to the wall clock the game reads (negative: earlier), so one run can play
  // later than the last save without waiting for it (the income earned while away).
  double clockShift = 0;
  // Folder of the player's settings (default $XDG_CONFIG_HOME/cagebreak).
  std::optional<std::filesystem::path> configDir;
  std::optional<std::filesystem::path> input;
  std::optional<std::filesystem::path> dumpScene;
  // Windowed runs: the last frame drawn is written here as a PNG when the run ends.
  std::optional<std::filesystem::path> screenshot;
  // One JSON line per game event (engine/app/event_log.h), written as the run goes.
  std::optional<std::filesystem::path> events;
  // Every input of the run (pointer, keys) and every frame's length, as an input script.
  std::optional<std::filesystem::path> record;
  // Each frame's step time (input and scene frame, no drawing), written when the run ends:
  // the same numbers from the desktop and the browser build, for comparing them.
  std::optional<std::filesystem::path> frameCosts;
  // The game's bot plays through the pointer (AppHooks::makeAutoplay), in place of a person.
  bool autoplay = false;
  // The developer overlay (engine/overlay): scene tree, fields, debug drawing, timings, time
  // controls; F1 shows and hides it in a window.
  bool dev = false;
  bool help = false;
  bool version = false;
};

// A command line that cannot be run; what() is one line naming the option and the fix.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// `args` without the program name. Options take their value as the next argument or after
// '=' (--seed 7, --seed=7). Throws UsageError.
AppConfig ParseAppConfig(const std::vector<std::string>& args);
AppConfig ParseAppConfig(int argc, const char* const* argv);

// The --help text.
std::string UsageText();

}  // namespace cb
