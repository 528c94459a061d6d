/*
 * Turns a command line into an AppConfig, or throws UsageError at the first problem it meets. The
 * argc/argv overload drops the program name and hands the rest to the vector overload, which walks
 * the arguments once, looks each name up in two tables, finds its value and passes the text to a
 * parse helper. Checks on combinations of options wait until the whole line is read, so they hold
 * whatever order the options come in. A new option needs an entry in one table, its own assignment
 * in the loop and a line in UsageText.
 */
#include "engine/app/app_config.h"

#include <charconv>
#include <cmath>
#include <set>
#include <string_view>

#include "engine/math/float_chars.h"

namespace cb {
namespace {

// Marked noreturn so that the helpers can go on after a failed check without a return of their
// own.
[[noreturn]] void Fail(const std::string& message) { throw UsageError(message); }

long long ParseCount(const std::string& option, const std::string& text) {
  long long v = 0;
  // from_chars skips no leading space and takes no plus sign, and it stops at the first character
  // it cannot use. Comparing `end` with the end of the text refuses leftovers: "300" gives 300,
  // while "3e2" stops after the 3 and fails, as do "+300" and an empty text. A number too large
  // for long long comes back as an error in `ec`.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < 0)
    Fail(option + " takes a whole number of 0 or more, not '" + text + "'");
  return v;
}

uint64_t ParseSeed(const std::string& text) {
  uint64_t v = 0;
  // Parsing into an unsigned type accepts no minus sign, so "-1" is refused instead of wrapping
  // round to the largest seed.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size())
    Fail("--seed takes a whole number from 0 to 18446744073709551615, not '" + text + "'");
  return v;
}

double ParseSeconds(const std::string& option, const std::string& text, bool zeroAllowed) {
  double v = 0;
  // Infinity would pass either comparison, so finiteness is tested on its own. The caller picks
  // the lower bound: "--seconds 0" is accepted, "--fixed-dt 0" is not.
  const bool ok = ParseFloatText(text, v) == std::errc() && std::isfinite(v) &&
                  (zeroAllowed ? v >= 0 : v > 0);
  if (!ok)
    Fail(option + " takes a number of seconds " + (zeroAllowed ? "of 0 or more" : "above 0") + ", not '" +
         text + "'");
  return v;
}

double ParseShift(const std::string& option, const std::string& text) {
  double v = 0;
  // Both ends are included, so exactly 1e9 and -1e9 pass.
  if (ParseFloatText(text, v) != std::errc() || !std::isfinite(v) || std::fabs(v) > 1e9)
    Fail(option + " takes a number of seconds between -1e9 and 1e9 (about 31 years; negative: earlier), not '" + text + "'");
  return v;
}

std::filesystem::path ParsePath(const std::string& option, const std::string& text) {
  // An empty text comes from "--scene=" or from a quoted empty argument; it is refused here, so a
  // path option that is set always holds some text.
  if (text.empty()) Fail(option + " takes a path, not an empty text");
  return text;
}

}  // namespace

AppConfig ParseAppConfig(const std::vector<std::string>& args) {
  static const std::set<std::string, std::less<>> kSwitches = {"--headless", "--help", "-h", "--version", "--autoplay", "--dev"};
  // Membership here decides whether an option consumes a value. A name listed without a matching
  // assignment below would be accepted and then have no effect.
  static const std::set<std::string, std::less<>> kValued = {
      "--scene", "--frames", "--seconds", "--seed", "--fixed-dt", "--save-dir", "--config-dir", "--input", "--dump-scene",
      "--screenshot", "--events", "--clock-shift", "--record", "--frame-costs"};

  AppConfig config;
  std::set<std::string> seen;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string option = args[i];
    std::optional<std::string> value;
    if (option.rfind("--", 0) == 0) {
      // Only the first '=' splits, so "--scene=a=b.json" gives the value "a=b.json". "--seed="
      // gives a value that is present but empty, so the next argument is not taken in its place.
      // "-h=1" is not split at all and ends as an unknown option.
      if (size_t eq = option.find('='); eq != std::string::npos) {
        value = option.substr(eq + 1);
        option = option.substr(0, eq);
      }
    }
    const bool isSwitch = kSwitches.count(option) != 0;
    if (!isSwitch && kValued.count(option) == 0) {
      // A lone "-" is reported as an unknown option; an empty argument has no first character to
      // read and falls through to the next message.
      if (!option.empty() && option[0] == '-') Fail("unknown option '" + option + "'");
      Fail("unexpected argument '" + option + "' (options start with --)");
    }
    // Both spellings of help share one name, so "-h --help" counts as given twice.
    const std::string name = option == "-h" ? "--help" : option;
    if (!seen.insert(name).second) Fail(name + " is given twice; give it once");

    if (isSwitch) {
      // "--headless=false" is refused here; otherwise it would switch headless on.
      if (value) Fail(name + " takes no value");
      if (name == "--headless") config.headless = true;
      if (name == "--help") config.help = true;
      if (name == "--version") config.version = true;
      if (name == "--autoplay") config.autoplay = true;
      if (name == "--dev") config.dev = true;
      continue;
    }
    if (!value) {
      if (i + 1 >= args.size()) Fail(name + " needs a value");
      // The next argument is taken as it stands, even when it starts with a dash, which is what
      // lets "--clock-shift -3600" work. Advancing `i` keeps the loop from reading the value as an
      // option.
      value = args[++i];
    }
    if (name == "--scene") config.scene = ParsePath(name, *value);
    if (name == "--frames") config.frames = ParseCount(name, *value);
    if (name == "--seconds") config.seconds = ParseSeconds(name, *value, true);
    if (name == "--seed") config.seed = ParseSeed(*value);
    if (name == "--fixed-dt") {
      // Kept as a double until both limits are checked: "1e-60" is above 0 as a double but 0 as a
      // float. A frame time equal to kMaxFrameTime is still accepted.
      const double dt = ParseSeconds(name, *value, false);
      // The frame time is a float in the scene's clock; a value that rounds to 0 would
      // freeze the run.
      if (static_cast<float>(dt) <= 0) Fail("--fixed-dt " + *value + " is too small to be a frame time");
      // Work in a frame grows with its length (catch-up steps, effect cycles, clip passes), so
      // a frame time is bounded like any frame a window could take.
      if (dt > kMaxFrameTime)
        Fail("--fixed-dt " + *value + " is longer than a frame can be (at most " + "1" +
             " s)");
      config.fixedDt = static_cast<float>(dt);
    }
    if (name == "--save-dir") config.saveDir = ParsePath(name, *value);
    if (name == "--clock-shift") config.clockShift = ParseShift(name, *value);
    if (name == "--config-dir") config.configDir = ParsePath(name, *value);
    if (name == "--input") config.input = ParsePath(name, *value);
    if (name == "--dump-scene") config.dumpScene = ParsePath(name, *value);
    if (name == "--screenshot") config.screenshot = ParsePath(name, *value);
    if (name == "--events") config.events = ParsePath(name, *value);
    if (name == "--record") config.record = ParsePath(name, *value);
    if (name == "--frame-costs") config.frameCosts = ParsePath(name, *value);
  }
  // These tests ask whether an optional was set, not what it holds, so "--frames 0" together with
  // "--seconds 5" is still a conflict.
  if (config.autoplay && config.input)
    Fail("--autoplay and --input both drive the pointer; give only one");
  if (config.screenshot && config.headless)
    Fail("--screenshot draws the game, which a headless run never does: drop --headless "
         "(SDL_VIDEODRIVER=offscreen draws without a display)");
  if (config.frames && config.seconds)
    Fail("--frames and --seconds both set the length of the run; give only one");
  return config;
}

AppConfig ParseAppConfig(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // Starts at 1 to skip the program name; with argc 0 or 1 the list is empty and the defaults
  // stand.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseAppConfig(args);
}

// The defaults quoted in the text, such as seed 1 and 1/60 s, are written by hand, so a changed
// initialiser in AppConfig has to be changed here too.
std::string UsageText() {
  return R"(Usage: cagebreak [options]

Plays Cagebreak. Without --scene the shipped scene (assets/scenes/main.json) is played.

  --headless          no window and a silent sound device, at a fixed frame time
  --scene PATH        scene file to play
  --frames N          stop after N frames
  --seconds S         stop after S seconds of run time (frames x frame time)
  --seed N            seed of the scene's random numbers (default 1)
  --fixed-dt DT       frame time of a headless run in seconds (default 1/60)
  --save-dir DIR      folder of the saved progress (default $XDG_DATA_HOME/cagebreak,
                      else ~/.local/share/cagebreak); screenshots (F12) go beside it
  --config-dir DIR    folder of the player's settings (default $XDG_CONFIG_HOME/cagebreak,
                      else ~/.config/cagebreak)
  --clock-shift S     play as if the clock showed S seconds later (negative: earlier); the
                      save's time stamp and the income earned while away follow it
  --input FILE        scripted pointer and key input (docs/input-script.md)
  --dump-scene FILE   write the scene tree as JSON when the run ends
  --screenshot FILE   write the last frame drawn as a PNG when the run ends (needs the window;
                      SDL_VIDEODRIVER=offscreen draws without a display)
  --events FILE       write one JSON line per game event (level started, won, lost, deaths,
                      coins, screens, chapters, a state hash each second) to FILE
  --record FILE       write every input of the run and every frame's length as an input
                      script; --input FILE replays the run exactly (same --scene and --seed)
  --frame-costs FILE  write each frame's step time (input and scene frame, without drawing)
                      when the run ends, one "frame seconds" line a frame, for measuring
  --autoplay          a bot plays: it taps the screens' buttons and steers the joystick
  --dev               the developer overlay: scene tree and live fields, debug drawing,
                      frame timings, pause and step; F1 shows and hides it
  --help              show this text
  --version           show the version

Without --headless the game plays in a window (540 x 960 at first, then the size it was left
at; resizable; F11 toggles fullscreen, F12 writes a screenshot, Escape or P pauses).
--frames and --seconds exclude each other; without either the game runs until it is closed
(SIGINT and SIGTERM quit cleanly and save). The same seed and options give the same run.
Exit codes: 0 done, 1 a file or folder the run needs is missing or bad, 2 a bad command line.
)";
}

}  // namespace cb
