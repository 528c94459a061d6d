/*
 * Sits between the app and the run's own source and turns what passes through into script text.
 * Feed notes the frame and its length, then lets the inner source push; each push comes back
 * through the observer set on Input and reaches Record, which writes one line. Finish adds the
 * closing quit line.
 */
#include "engine/input/input_recorder.h"

#include "engine/input/input.h"
#include "engine/math/float_chars.h"

namespace cb {

InputRecorder::InputRecorder(Input& input, InputSource* inner, std::function<void(std::string_view)> write)
    : input_(input), inner_(inner), write_(std::move(write)) {
  write_("# recorded by cagebreak --record; replay with the same --scene and --seed and --input\n");
  // The lambda holds `this`, so the destructor must clear it while `input` still exists.
  input_.SetPushObserver([this](const InputEvent& e) { Record(e); });
}

InputRecorder::~InputRecorder() { input_.SetPushObserver({}); }

void InputRecorder::Feed(Input& input, const FrameStamp& next) {
  // Set before the inner source runs, since Record stamps its lines with this number.
  frame_ = next.frame;
  // An empty optional differs from any float, so the first frame always writes its time.
  if (lastFrameTime_ != next.frameTime) {
    lastFrameTime_ = next.frameTime;
    write_("frame " + std::to_string(frame_) + " time " + ShortestFloatText(next.frameTime) + "\n");
  }
  if (inner_) inner_->Feed(input, next);
}

bool InputRecorder::QuitRequested() const { return inner_ && inner_->QuitRequested(); }

std::optional<float> InputRecorder::FrameTime(long long frame) const {
  return inner_ ? inner_->FrameTime(frame) : std::nullopt;
}

void InputRecorder::Record(const InputEvent& e) {
  std::string line = "frame " + std::to_string(frame_) + " ";
  auto at = [&e] { return " " + ShortestFloatText(e.position.x) + " " + ShortestFloatText(e.position.y); };
  switch (e.kind) {
    case InputEvent::Kind::PointerPress: line += "press" + at(); break;
    case InputEvent::Kind::PointerMove: line += "move" + at(); break;
    case InputEvent::Kind::PointerRelease: line += "release" + at(); break;
    case InputEvent::Kind::KeyPress: line += "keydown " + std::string(KeyName(e.key)); break;
    case InputEvent::Kind::KeyRelease: line += "keyup " + std::string(KeyName(e.key)); break;
    case InputEvent::Kind::StickMove: line += "stick" + at(); break;
    case InputEvent::Kind::FocusLost: line += "focuslost"; break;
  }
  write_(line + "\n");
}

// After 10 frames this writes `frame 11 quit`, and a replay stops before frame 11.
void InputRecorder::Finish(long long framesRun) { write_("frame " + std::to_string(framesRun + 1) + " quit\n"); }

}  // namespace cb
