#pragma once
// A scene with the hub, a player and the joystick UI laid out as the shipped template lays it
// out: a screen-space canvas at the reference size (one canvas unit is one pixel), a faded
// group holding a ring, a knob and a finger marker, all centred on their pivots.
#include <memory>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/game_managers.h"
#include "game/player/controller_manager.h"
#include "game/player/player_controller.h"
#include "game/ui/ui_fade_out.h"

namespace cagebreak::testing {

inline constexpr float kFrame = 1.0f / 64.0f;  // exact in binary

struct JoystickScene {
  std::unique_ptr<cb::Scene> scene = std::make_unique<cb::Scene>();
  cb::Input& input = scene->Service<cb::Input>();
  GameManagers* hub = nullptr;
  PlayerController* player = nullptr;
  cb::UIGroup* group = nullptr;
  cb::UIRect* ring = nullptr;
  cb::UIRect* knob = nullptr;
  cb::UIRect* marker = nullptr;
  ControllerManager* joystick = nullptr;

  explicit JoystickScene(float ringWidth = 200, float knobWidth = 80) {
    cb::SceneObject& h = scene->CreateObject("GameManagers");
    h.SetTag("GameManagers");
    hub = &h.AddComponent<GameManagers>();
    cb::SceneObject& p = scene->CreateObject("Player");
    player = &p.AddComponent<PlayerController>();
    hub->player = player;

    cb::SceneObject& canvas = scene->CreateObject("JoystickCanvas");
    canvas.AddComponent<cb::UICanvas>();
    cb::SceneObject& controls = scene->CreateObject("TouchControls", &canvas);
    group = &controls.AddComponent<cb::UIGroup>();
    group->alpha = 0;
    UIFadeOut& fader = controls.AddComponent<UIFadeOut>();
    ring = &Rect("Ring", ringWidth, controls);
    knob = &Rect("Knob", knobWidth, controls);
    marker = &Rect("FingerMarker", 30, controls);

    joystick = &scene->CreateObject("ControllerManager").AddComponent<ControllerManager>();
    joystick->gameManagers = hub;
    joystick->controllerCircle = ring;
    joystick->controllerFingerStick = knob;
    joystick->inputPointer = marker;
    joystick->touchControllors = &fader;
  }

  cb::UIRect& Rect(const char* name, float width, cb::SceneObject& parent) {
    cb::SceneObject& o = scene->CreateObject(name, &parent);
    cb::UIRect& r = o.AddComponent<cb::UIRect>();
    r.sizeDelta = {width, width};
    o.AddComponent<cb::UIImage>();
    return r;
  }

  void Frame() { scene->RunFrame(kFrame); }
  void Press(cb::Vec2 p) { input.Push(cb::InputEvent::Press(p)); }
  void Move(cb::Vec2 p) { input.Push(cb::InputEvent::Move(p)); }
  void Release(cb::Vec2 p) { input.Push(cb::InputEvent::Release(p)); }
};

}  // namespace cagebreak::testing
