#pragma once
// One change of the pointer or the keyboard, as a source pushes it into the Input service.
#include "engine/input/key.h"
#include "engine/math/vector.h"

namespace cb {

struct InputEvent {
  enum class Kind : uint8_t {
    PointerPress,    // the primary pointer goes down at `position`
    PointerMove,     // the primary pointer moves to `position` (held or not)
    PointerRelease,  // the primary pointer comes up at `position`
    KeyPress,        // `key` goes down
    KeyRelease,      // `key` comes up
    StickMove,       // a game pad's left stick is at `position`: x right, y up, each -1..1
    FocusLost,       // the window stopped taking the keyboard (another window, a call)
  };
  Kind kind = Kind::PointerMove;
  Vec2 position;    // pointer events: screen pixels, origin bottom-left, y up
  Key key = Key::A;  // key events

  static InputEvent Press(Vec2 p) { return {Kind::PointerPress, p, Key::A}; }
  static InputEvent Move(Vec2 p) { return {Kind::PointerMove, p, Key::A}; }
  static InputEvent Release(Vec2 p) { return {Kind::PointerRelease, p, Key::A}; }
  static InputEvent KeyDown(Key k) { return {Kind::KeyPress, {}, k}; }
  static InputEvent KeyUp(Key k) { return {Kind::KeyRelease, {}, k}; }
  static InputEvent Stick(Vec2 p) { return {Kind::StickMove, p, Key::A}; }
  static InputEvent LostFocus() { return {Kind::FocusLost, {}, Key::A}; }
};

}  // namespace cb
