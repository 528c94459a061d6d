/*
 * Turns pushed events into held flags and the frame numbers of presses and releases. Two button
 * states are kept: all_ takes every event, while game_ takes none pushed when the next frame is to
 * be paused. Releases game_ misses that way are noted as owed, and FrameBegin applies them on the
 * first unpaused frame.
 */
#include "engine/input/input.h"

#include "engine/core/scene.h"

namespace cb {

long long Input::CurrentFrame() const { return scene().time().frameCount(); }

bool Input::Live() const { return !scene().time().paused(); }

void Input::SetScreenSize(int width, int height) {
  screenWidth_ = width < 1 ? 1 : width;
  screenHeight_ = height < 1 ? 1 : height;
}

void Input::Buttons::Apply(const InputEvent& e, long long frame) {
  const size_t k = Index(e.key);
  switch (e.kind) {
    case InputEvent::Kind::PointerPress:
      // A repeated press while held is ignored, so the down frame stays that of the first.
      if (!pointerHeld) {
        pointerHeld = true;
        pointerDownFrame = frame;
      }
      break;
    case InputEvent::Kind::PointerRelease:
      if (pointerHeld) {
        pointerHeld = false;
        pointerUpFrame = frame;
      }
      break;
    case InputEvent::Kind::KeyPress:
      if (!keysHeld.test(k)) {
        keysHeld.set(k);
        keyDownFrame[k] = frame;
      }
      break;
    case InputEvent::Kind::KeyRelease:
      if (keysHeld.test(k)) {
        keysHeld.reset(k);
        keyUpFrame[k] = frame;
      }
      break;
    default:
      break;
  }
}

// Notes only releases of what is still held: a key both pressed and released during a pause leaves
// nothing owed.
void Input::Buttons::Owe(const InputEvent& e) {
  if (e.kind == InputEvent::Kind::PointerRelease && pointerHeld) pointerReleaseOwed = true;
  if (e.kind == InputEvent::Kind::KeyRelease && keysHeld.test(Index(e.key))) keyReleasesOwed.set(Index(e.key));
}

// Replays through Apply, so a release is stamped with the frame given here, not the paused one it
// came in.
void Input::Buttons::PayOwedReleases(long long frame) {
  if (pointerReleaseOwed) Apply(InputEvent::Release({}), frame);
  pointerReleaseOwed = false;
  for (size_t k = 0; k < keyReleasesOwed.size(); ++k)
    if (keyReleasesOwed.test(k)) Apply(InputEvent::KeyUp(static_cast<Key>(k)), frame);
  keyReleasesOwed.reset();
}

void Input::Push(const InputEvent& e) {
  if (observer_) observer_(e);
  switch (e.kind) {
    case InputEvent::Kind::PointerPress:
    case InputEvent::Kind::PointerMove:
    case InputEvent::Kind::PointerRelease:
      pointerPosition_ = e.position;
      break;
    case InputEvent::Kind::StickMove:
      stick_ = e.position;
      break;
    case InputEvent::Kind::FocusLost:
      focusLostFrame_ = NextFrame();
      break;
    default:
      break;
  }
  all_.Apply(e, NextFrame());
  // The game gets no press made during a pause, only the releases of what it held before.
  if (scene().time().pausedNextFrame())
    game_.Owe(e);
  else
    game_.Apply(e, NextFrame());
}

void Input::TakePointerPressFromGame() {
  if (!game_.PointerDown(CurrentFrame())) return;
  game_.pointerDownFrame = kNever;
  // With the held flag cleared, the later release does nothing in game_, while all_ still records
  // it.
  game_.pointerHeld = false;
}

void Input::FrameBegin() {
  if (Live()) game_.PayOwedReleases(CurrentFrame());
}

}  // namespace cb
