#include "engine/input/input.h"

#include "engine/core/scene.h"

namespace cb {

long long Input::CurrentFrame() const { return scene().time().frameCount(); }

void Input::SetScreenSize(int width, int height) {
  screenWidth_ = width < 1 ? 1 : width;
  screenHeight_ = height < 1 ? 1 : height;
}

void Input::Push(const InputEvent& e) {
  if (observer_) observer_(e);
  const size_t k = Index(e.key);
  switch (e.kind) {
    case InputEvent::Kind::PointerPress:
      pointerPosition_ = e.position;
      if (!pointerHeld_) {
        pointerHeld_ = true;
        pointerDownFrame_ = NextFrame();
      }
      break;
    case InputEvent::Kind::PointerMove:
      pointerPosition_ = e.position;
      break;
    case InputEvent::Kind::PointerRelease:
      pointerPosition_ = e.position;
      if (pointerHeld_) {
        pointerHeld_ = false;
        pointerUpFrame_ = NextFrame();
      }
      break;
    case InputEvent::Kind::KeyPress:
      if (!keysHeld_.test(k)) {
        keysHeld_.set(k);
        keyDownFrame_[k] = NextFrame();
      }
      break;
    case InputEvent::Kind::KeyRelease:
      if (keysHeld_.test(k)) {
        keysHeld_.reset(k);
        keyUpFrame_[k] = NextFrame();
      }
      break;
  }
}

}  // namespace cb
