/*
 * Turns script text into timed events and plays them into Input as frames go by. ParseInputScript
 * splits the text into lines and words and throws at the first line it cannot accept. The
 * ScriptedInput constructor sorts the result into events to push, frame lengths and the earliest
 * quit. Feed then pushes what is due, while FrameTime and QuitRequested answer by frame number.
 * Feed must be called once per frame in rising order, as it also advances the quit check and
 * releases key taps.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/input/input.h"
#include "engine/math/float_chars.h"

namespace cb {
namespace {

// The words are views into the caller's text, so they are valid only while it lives. A carriage
// return counts as a blank, which lets files with CRLF line ends parse the same.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// Appends the parts: messages built with operator+ on temporaries trip a false -Wrestrict
// warning of GCC 12 in optimised builds.
template <class... Parts>
std::string Join(const Parts&... parts) {
  std::string s;
  (s.append(std::string_view(parts)), ...);
  return s;
}

// The whole word must be used up: `12x` reads 12 but fails because the x is left over.
bool ParseInteger(std::string_view w, long long& out) {
  auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  return ec == std::errc() && end == w.data() + w.size();
}

// The finite check turns away `inf` and `nan`, which parse as valid floats.
bool ParseNumber(std::string_view w, double& out) {
  return ParseFloatText(w, out) == std::errc() && std::isfinite(out);
}

// Reads the arguments of one line and reports errors with the script's name and line number. It
// keeps a reference to the name, so it must not outlive that string.
class LineParser {
 public:
  LineParser(const std::string& name, int line) : name_(name), line_(line) {}

  // Never returns, so code after a failed check can rely on the check, as `*key` in KeyArgument
  // does.
  [[noreturn]] void Fail(const std::string& what) const {
    throw InputScriptError(Join(name_, ":", std::to_string(line_), ": ", what));
  }

  // `at` is the index of the first argument: `frame 5 press 270 480` has five words and `at` is 3,
  // so a missing or extra word fails.
  Vec2 Position(const std::vector<std::string_view>& w, size_t at, std::string_view action) const {
    if (w.size() != at + 2) Fail(Join("'", action, "' takes a screen position in pixels: '", action, " X Y'"));
    // Read as floats, what positions are: a recorded position comes back bit for bit, and
    // 1e39 (a number as a double) is out of range.
    Vec2 p;
    for (auto [word, out] : {std::pair{w[at], &p.x}, std::pair{w[at + 1], &p.y}}) {
      const std::errc read = ParseFloatText(word, *out);
      if (read == std::errc::result_out_of_range)
        Fail(Join("the position ", w[at], " ", w[at + 1], " is out of range (a screen position lies within +-3.4e38)"));
      if (read != std::errc() || !std::isfinite(*out))
        Fail(Join("'", action, "' takes a screen position in pixels: '", action, " X Y'"));
    }
    return p;
  }

  Key KeyArgument(const std::vector<std::string_view>& w, size_t at, std::string_view action) const {
    if (w.size() != at + 1) Fail(Join("'", action, "' takes one key name, e.g. '", action, " E'"));
    auto key = KeyFromName(w[at]);
    if (!key) Fail(Join("unknown key '", w[at],
                    "' (use A-Z, 0-9, Escape, Space, Enter, Tab, Backspace, Left, Right, Up, Down, F1-F12)"));
    return *key;
  }

 private:
  const std::string& name_;
  int line_;
};

}  // namespace

std::vector<ScriptedEvent> ParseInputScript(std::string_view text, const std::string& name) {
  std::vector<ScriptedEvent> events;
  int lineNumber = 0;
  size_t start = 0;
  // The last line ends at text.size(), which puts start one past it and stops the loop. A text
  // ending in a newline gives one more empty line, which is skipped.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto w = Words(line);
    if (w.empty()) continue;

    LineParser p(name, lineNumber);
    ScriptedEvent e;
    e.line = lineNumber;
    if (w[0] == "frame") {
      if (w.size() < 2 || !ParseInteger(w[1], e.frame) || e.frame < 1)
        p.Fail("'frame' takes a frame number of 1 or more (the first frame is 1)");
    } else if (w[0] == "at") {
      e.bySeconds = true;
      if (w.size() < 2 || !ParseNumber(w[1], e.seconds) || e.seconds < 0)
        p.Fail("'at' takes a time in seconds of 0 or more");
    } else {
      p.Fail(Join("a line starts with 'frame N' or 'at SECONDS', not '", w[0], "'"));
    }
    if (w.size() < 3) p.Fail("missing action after the time: press, move, release, key, keydown or keyup");

    const std::string_view action = w[2];
    // These two are looked up by frame number and never pushed, so a time in seconds could not
    // place them.
    if ((action == "time" || action == "quit") && e.bySeconds)
      p.Fail(Join("'", action, "' is timed by 'frame N', not by seconds"));
    if (action == "time") {
      // A frame time is a float in the scene's clock, and bounded like any frame.
      if (w.size() != 4 || ParseFloatText(w[3], e.frameTime) != std::errc() || !(e.frameTime > 0) ||
          e.frameTime > kMaxScriptFrameTime)
        p.Fail("'time' takes the frame's length in seconds, above 0 and at most 1");
      e.kind = ScriptedEvent::Kind::FrameTime;
    } else if (action == "quit") {
      if (w.size() != 3) p.Fail("'quit' takes nothing after it");
      e.kind = ScriptedEvent::Kind::Quit;
    } else if (action == "press") {
      e.event = InputEvent::Press(p.Position(w, 3, action));
    } else if (action == "move") {
      e.event = InputEvent::Move(p.Position(w, 3, action));
    } else if (action == "release") {
      if (w.size() == 3) {
        e.event = InputEvent::Release({});
        e.releaseWherePointerIs = true;
      } else {
        e.event = InputEvent::Release(p.Position(w, 3, action));
      }
    } else if (action == "key") {
      e.event = InputEvent::KeyDown(p.KeyArgument(w, 3, action));
      e.keyTap = true;
    } else if (action == "keydown") {
      e.event = InputEvent::KeyDown(p.KeyArgument(w, 3, action));
    } else if (action == "keyup") {
      e.event = InputEvent::KeyUp(p.KeyArgument(w, 3, action));
    } else if (action == "stick") {
      // A pad's left stick, each axis -1..1; read like a position so a recording replays exactly.
      const Vec2 v = p.Position(w, 3, action);
      if (v.x < -1 || v.x > 1 || v.y < -1 || v.y > 1) p.Fail("'stick' takes X and Y from -1 to 1");
      e.event = InputEvent::Stick(v);
    } else if (action == "focuslost") {
      if (w.size() != 3) p.Fail("'focuslost' takes nothing after it");
      e.event = InputEvent::LostFocus();
    } else {
      p.Fail(Join("unknown action '", action,
                  "' (press, move, release, key, keydown, keyup, stick, focuslost, time, quit)"));
    }
    events.push_back(e);
  }
  return events;
}

ScriptedInput::ScriptedInput(std::vector<ScriptedEvent> all) {
  // Frame times and the quit are read by frame number, not pushed: they go to their own lists.
  for (ScriptedEvent& e : all) {
    if (e.kind == ScriptedEvent::Kind::FrameTime) frameTimes_.emplace_back(e.frame, e.frameTime);
    else if (e.kind == ScriptedEvent::Kind::Quit) quitFrame_ = quitFrame_ ? std::min(*quitFrame_, e.frame) : e.frame;
    else events_.push_back(e);
  }
  // Stable, so of two times given for one frame the later line stays last and is the one FrameTime
  // returns.
  std::stable_sort(frameTimes_.begin(), frameTimes_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  pushed_.assign(events_.size(), false);
}

std::optional<float> ScriptedInput::FrameTime(long long frame) const {
  // Finds the first entry past `frame`; the one before it applies. With times at frames 1 and 10,
  // frame 9 gets the first and frame 10 the second.
  auto after = std::upper_bound(frameTimes_.begin(), frameTimes_.end(), frame,
                                [](long long f, const auto& t) { return f < t.first; });
  if (after == frameTimes_.begin()) return std::nullopt;
  return std::prev(after)->second;
}

// nextFrame_ starts at 1, so `frame 1 quit` asks to quit before any Feed.
bool ScriptedInput::QuitRequested() const { return quitFrame_ && nextFrame_ >= *quitFrame_; }

ScriptedInput ScriptedInput::FromFile(const std::filesystem::path& file) {
  // A folder opens as a stream that reads nothing, which would pass for an empty script.
  if (std::error_code ec; std::filesystem::is_directory(file, ec))
    throw InputScriptError(Join("cannot read the input script ", file.string(), ": it is a folder; name a script file"));
  std::ifstream in(file, std::ios::binary);
  if (!in) throw InputScriptError(Join("cannot read the input script ", file.string(), ": no such file or no permission"));
  std::ostringstream text;
  text << in.rdbuf();
  return ScriptedInput(ParseInputScript(text.str(), file.string()));
}

bool ScriptedInput::Due(const ScriptedEvent& e, const FrameStamp& next) const {
  // An event whose frame has already passed still goes into the next one fed. At 1/60 s a frame,
  // `at 0.5` falls in frame 30, even if the summed time is a hair under 0.5.
  return e.bySeconds ? next.seconds + kSecondsTolerance >= e.seconds : next.frame >= e.frame;
}

void ScriptedInput::Feed(Input& input, const FrameStamp& next) {
  nextFrame_ = next.frame + 1;
  // Releases go before this frame's events, so a key tapped in two frames running comes up and
  // then goes down again.
  for (Key k : tapsToRelease_) input.Push(InputEvent::KeyUp(k));
  tapsToRelease_.clear();

  // Script order need not be time order, so the scan goes on past events that are not yet due, and
  // pushed_ keeps those already sent from going twice.
  for (size_t i = firstWaiting_; i < events_.size(); ++i) {
    if (pushed_[i] || !Due(events_[i], next)) continue;
    pushed_[i] = true;
    InputEvent e = events_[i].event;
    // Read at push time, since the parser cannot know where the pointer will be by then.
    if (events_[i].releaseWherePointerIs) e.position = input.PointerPosition();
    input.Push(e);
    if (events_[i].keyTap) tapsToRelease_.push_back(e.key);
  }
  while (firstWaiting_ < events_.size() && pushed_[firstWaiting_]) ++firstWaiting_;
}

// A tap in the last event still needs one more Feed to release its key.
bool ScriptedInput::finished() const { return firstWaiting_ == events_.size() && tapsToRelease_.empty(); }

}  // namespace cb
