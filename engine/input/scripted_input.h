#pragma once
// A scripted input source: timed pointer presses, moves and releases and key presses read
// from a small line format (docs/input-script.md), so headless runs can touch the screen and
// press keys exactly on the same frames every time.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/input/input_source.h"

namespace cb {

// A script that cannot be read or parsed; the message names the file and the line.
struct InputScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The longest frame a script may ask for, in seconds (as the command line's --fixed-dt).
inline constexpr float kMaxScriptFrameTime = 1.0f;

struct ScriptedEvent {
  // An input event, the length of frames from this one on ("frame N time S"), or the end of
  // the run before this frame ("frame N quit"). The last two take `frame N` only.
  enum class Kind : uint8_t { Input, FrameTime, Quit };
  Kind kind = Kind::Input;
  float frameTime = 0;
  // Timed by frame number (the first frame is 1), or by run seconds: the event goes into the
  // first frame whose end time reaches `seconds` (see FrameStamp).
  bool bySeconds = false;
  long long frame = 1;
  double seconds = 0;
  InputEvent event;
  // A pointer release with no position given: it comes up where the pointer is.
  bool releaseWherePointerIs = false;
  // `key K`: down in its frame and up in the next one.
  bool keyTap = false;
  int line = 0;  // in the script, for messages
};

// Parses a script; `name` is what messages call it (usually the file path).
// Throws InputScriptError naming `name`, the line and what was expected.
std::vector<ScriptedEvent> ParseInputScript(std::string_view text, const std::string& name);

class ScriptedInput final : public InputSource {
 public:
  explicit ScriptedInput(std::vector<ScriptedEvent> events);
  // Reads and parses a script file. Throws InputScriptError.
  static ScriptedInput FromFile(const std::filesystem::path& file);

  // Key taps of the previous frame come up first, then every due event in script order.
  void Feed(Input& input, const FrameStamp& next) override;
  // The last "time" given at or before this frame; none: the run's own frame time.
  std::optional<float> FrameTime(long long frame) const override;
  // A "quit" line's frame is next: the run ends before it.
  bool QuitRequested() const override;
  // Every event has been pushed and no tap is waiting to come up.
  bool finished() const;

 private:
  bool Due(const ScriptedEvent& e, const FrameStamp& next) const;

  std::vector<ScriptedEvent> events_;
  std::vector<bool> pushed_;
  size_t firstWaiting_ = 0;  // every event before it has been pushed
  std::vector<Key> tapsToRelease_;
  std::vector<std::pair<long long, float>> frameTimes_;  // by frame, rising
  std::optional<long long> quitFrame_;
  long long nextFrame_ = 1;  // the frame the next Feed is for
};

}  // namespace cb
