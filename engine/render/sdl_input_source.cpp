/*
 * Turns SDL's events into the engine's input events. Each Feed call drains SDL's queue, offers
 * every event to tap_ first if one is set, and translates what is left. Mouse positions go through
 * ToScreen and finger positions are scaled in place, so both end up in drawable pixels with y up.
 * finger_, pad_ and stickRaw_ last between calls, because a touch or a stick push spans many
 * events.
 */
#include "engine/render/sdl_input_source.h"

#include <SDL.h>

#include <cmath>
#include <optional>

#include "engine/input/input.h"
#include "engine/render/window.h"

namespace cb {

namespace {

// The ranges rely on Key listing letters, digits 1 to 9 and function keys consecutively in SDL's
// order: SDL_SCANCODE_C is offset 2, giving Key::A plus 2. Scancodes are physical positions, so
// the keyboard layout does not matter. Other keys give nothing.
std::optional<Key> KeyOf(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
  switch (s) {
    // SDL places 0 after 9, outside the range handled above.
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN: return Key::Enter;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    default: return std::nullopt;
  }
}

std::optional<Key> PadKeyOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
    case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
    default: return std::nullopt;
  }
}

// Sticks rest a little off centre; inside this radius (of a full push of 1) counts as centred.
constexpr float kStickDeadZone = 0.25f;

}  // namespace

SdlInputSource::SdlInputSource(Window& window) : window_(window) {
  // Touches arrive as finger events; without this SDL would also report them as a mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Without pads the game still plays: a failure here only means no pad.
  padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlInputSource::~SdlInputSource() {
  // The pad has to be closed while its subsystem is still running.
  if (pad_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad_));
  if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Pushes the stick as a vector no longer than 1: raw (1, -1) becomes (1, 1), length 1.41, and is
// scaled to about (0.71, 0.71). Raw (0.2, 0.1) has length 0.22 and becomes zero. Lengths between
// the dead zone and 1 pass unscaled.
void SdlInputSource::PushStick(Input& input) {
  Vec2 v{stickRaw_.x, -stickRaw_.y};  // SDL's y points down, the screen's up
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (length < kStickDeadZone) v = {};
  else if (length > 1) v = v * (1 / length);
  input.Push(InputEvent::Stick(v));
}

// Window units can differ from pixels on high-density displays. With an 800 x 600 window and a
// 1600 x 1200 drawable, (200, 150) becomes (400, 900). A window side of 0 uses scale 1 to avoid
// dividing by zero.
Vec2 SdlInputSource::ToScreen(float windowX, float windowY) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.sdl(), &w, &h);
  Vec2 drawable = window_.drawableSize();
  float sx = w > 0 ? drawable.x / w : 1, sy = h > 0 ? drawable.y / h : 1;
  return {windowX * sx, drawable.y - windowY * sy};
}

void SdlInputSource::Feed(Input& input, const FrameStamp&) {
  Vec2 size = window_.drawableSize();
  input.SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    const bool quitting = e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING || e.type == SDL_APP_WILLENTERBACKGROUND;
    // The tap can swallow any event except the quitting ones, which it sees but cannot stop.
    if (tap_ && tap_(e) && !quitting) continue;
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
      case SDL_APP_WILLENTERBACKGROUND:
        quit_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          input.Push(InputEvent::Press(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          input.Push(InputEvent::Release(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          input.Push(InputEvent::Move(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
        break;
      case SDL_FINGERDOWN:
        // One finger at a time acts as the pointer; others are ignored until it lifts. SDL gives
        // finger positions as fractions with y down, so (0.25, 0.2) on 1000 x 500 becomes (250,
        // 400).
        if (finger_ < 0) {
          finger_ = e.tfinger.fingerId;
          input.Push(InputEvent::Press({e.tfinger.x * size.x, (1 - e.tfinger.y) * size.y}));
        }
        break;
      case SDL_FINGERMOTION:
        if (e.tfinger.fingerId == finger_)
          input.Push(InputEvent::Move({e.tfinger.x * size.x, (1 - e.tfinger.y) * size.y}));
        break;
      case SDL_FINGERUP:
        if (e.tfinger.fingerId == finger_) {
          finger_ = -1;
          input.Push(InputEvent::Release({e.tfinger.x * size.x, (1 - e.tfinger.y) * size.y}));
        }
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        // F11 toggles fullscreen and is still passed on as a key below.
        if (e.key.keysym.scancode == SDL_SCANCODE_F11) window_.SetFullscreen(!window_.fullscreen());
        if (auto k = KeyOf(e.key.keysym.scancode)) input.Push(InputEvent::KeyDown(*k));
        break;
      case SDL_KEYUP:
        if (auto k = KeyOf(e.key.keysym.scancode)) input.Push(InputEvent::KeyUp(*k));
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // The first pad is kept and others are ignored while it is open. Here which is a device
        // index, but on removal it is an instance id, hence the lookup there.
        if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(pad_))) ==
                        e.cdevice.which) {
          SDL_GameControllerClose(static_cast<SDL_GameController*>(pad_));
          pad_ = nullptr;
          // A stick held while the pad is unplugged would otherwise stay pushed.
          stickRaw_ = {};
          PushStick(input);
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        // SDL sends one axis per event, so the other keeps its last value. The lowest value,
        // -32768, falls just beyond -1 and PushStick shortens it.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickRaw_.x = e.caxis.value / 32767.0f;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickRaw_.y = e.caxis.value / 32767.0f;
        PushStick(input);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        if (auto k = PadKeyOf(e.cbutton.button)) input.Push(InputEvent::KeyDown(*k));
        break;
      case SDL_CONTROLLERBUTTONUP:
        if (auto k = PadKeyOf(e.cbutton.button)) input.Push(InputEvent::KeyUp(*k));
        break;
      case SDL_WINDOWEVENT:
#ifndef __EMSCRIPTEN__
        // A page's blur comes with every switch of tab or window; the page's own hidden event
        // (engine/platform/page_lifecycle.h) is what a browser game answers.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.Push(InputEvent::LostFocus());
#endif
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          Vec2 s = window_.drawableSize();
          input.SetScreenSize(static_cast<int>(s.x), static_cast<int>(s.y));
          // Finger events later in this same loop scale by the new size.
          size = s;
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace cb
