#include "engine/input/input.h"

namespace cb {

void Input::SetScreenSize(int width, int height) {
  screenWidth_ = width < 1 ? 1 : width;
  screenHeight_ = height < 1 ? 1 : height;
}

void Input::Push(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::PointerPress:
      pointerPosition_ = e.position;
      if (!pointerHeld_) {
        pointerHeld_ = true;
        pointerDown_ = true;
      }
      break;
    case InputEvent::Kind::PointerMove:
      pointerPosition_ = e.position;
      break;
    case InputEvent::Kind::PointerRelease:
      pointerPosition_ = e.position;
      if (pointerHeld_) {
        pointerHeld_ = false;
        pointerUp_ = true;
      }
      break;
    case InputEvent::Kind::KeyPress:
      if (!keysHeld_.test(Index(e.key))) {
        keysHeld_.set(Index(e.key));
        keysDown_.set(Index(e.key));
      }
      break;
    case InputEvent::Kind::KeyRelease:
      if (keysHeld_.test(Index(e.key))) {
        keysHeld_.reset(Index(e.key));
        keysUp_.set(Index(e.key));
      }
      break;
  }
}

void Input::FrameEnd() {
  pointerDown_ = false;
  pointerUp_ = false;
  keysDown_.reset();
  keysUp_.reset();
}

}  // namespace cb
