#pragma once
// Records every input a run receives as an input script (docs/input-script.md) that --input
// plays back: each frame's length when it changes ("frame N time S"), every pointer and key
// event pushed into the Input service in the order it came, and a "quit" where the run
// ended. Positions and times are written so that they read back bit for bit, so a windowed
// run replays headless frame for frame.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/input_event.h"
#include "engine/input/input_source.h"

namespace cb {

class InputRecorder final : public InputSource {
 public:
  // Watches `input` for its lifetime and wraps `inner` (the run's own source; may be null).
  // `write` receives the script text as it grows, a line at a time.
  InputRecorder(Input& input, InputSource* inner, std::function<void(std::string_view)> write);
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  void Feed(Input& input, const FrameStamp& next) override;
  bool QuitRequested() const override;
  std::optional<float> FrameTime(long long frame) const override;
  // After the run's last frame: the line that ends the replay where the run ended.
  void Finish(long long framesRun);

 private:
  void Record(const InputEvent& e);

  Input& input_;
  InputSource* inner_;
  std::function<void(std::string_view)> write_;
  long long frame_ = 0;                  // the frame being fed
  std::optional<float> lastFrameTime_;   // the last "time" written
};

}  // namespace cb
