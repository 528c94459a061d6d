#include "game/player/controller_manager.h"

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "game/authoring_warning.h"
#include "game/flow/game_managers.h"
#include "game/player/key_steering.h"
#include "game/player/player_controller.h"
#include "game/ui/ui_fade_out.h"

namespace cagebreak {

namespace {

// Fade rates (alpha per second): the joystick hides quickly at start and shows and hides
// more gently under the finger.
constexpr float kHideAtStartSpeed = 30;
constexpr float kTouchFadeSpeed = 15;

float Distance2D(cb::Vec3 a, cb::Vec3 b) { return cb::Distance(cb::Vec2{a.x, a.y}, cb::Vec2{b.x, b.y}); }

// A rectangle's width as drawn, in screen pixels: the space of the positions it is compared
// with. On a screen larger than the canvas's reference size a canvas unit spans several
// pixels, and measuring the travel in canvas units would stop the knob short of the rim.
float ScreenWidth(const cb::UIRect& rect) { return rect.canvas() ? rect.ScreenArea().size().x : rect.width(); }

}  // namespace

void ControllerManager::Describe(cb::TypeBuilder<ControllerManager>& t) {
  CB_FIELD(t, gameManagers);
  CB_FIELD(t, controllerCircle);
  CB_FIELD(t, controllerFingerStick);
  CB_FIELD(t, inputPointer);
  CB_FIELD(t, inputDirection);
  CB_FIELD(t, HorrizontalAxis);
  CB_FIELD(t, VerticalAxis);
  CB_FIELD(t, touchControllors);
  CB_FIELD(t, showFingerPosition);
  CB_FIELD(t, normilizedController);
}

void ControllerManager::Start() {
  FadeControls(false, kHideAtStartSpeed);
  if (!inputPointer) {
    WarnMissingReference(*this, "inputPointer");
    return;
  }
  if (cb::UIImage* marker = inputPointer->GetComponent<cb::UIImage>()) marker->SetEnabled(showFingerPosition);
}

void ControllerManager::Update() {
  JoyStickController();
  if (controllerCircle && controllerFingerStick) {
    float ringWidth = ScreenWidth(*controllerCircle);
    float dist = Distance2D(controllerCircle->position(), controllerFingerStick->position());
    // A ring of no width has no deflection to measure; keep the value finite.
    normilizedController = ringWidth > 0 ? dist / ringWidth * 0.5f * 10.0f : 0.0f;
  }
}

// Three independent checks of the pointer: a quick tap is pressed, held and released in the
// same frame, and all three run, leaving the joystick up and the knob centred.
void ControllerManager::JoyStickController() {
  const cb::Input& input = scene().Service<cb::Input>();
  cb::Vec2 pointer = input.PointerPosition();
  cb::Vec3 pointer3{pointer.x, pointer.y, 0};

  if (input.PointerDown()) {
    if (controllerCircle)
      controllerCircle->SetPosition(pointer3);
    else
      WarnMissingReference(*this, "controllerCircle");
    FadeControls(true, kTouchFadeSpeed);
    SetPlayerMoving(true);
  }

  if (input.PointerHeld()) {
    if (!controllerCircle || !controllerFingerStick || !inputPointer) {
      if (!controllerCircle) WarnMissingReference(*this, "controllerCircle");
      if (!controllerFingerStick) WarnMissingReference(*this, "controllerFingerStick");
      if (!inputPointer) WarnMissingReference(*this, "inputPointer");
    } else {
      float a = ScreenWidth(*controllerCircle);
      float b = ScreenWidth(*controllerFingerStick);
      inputPointer->SetPosition(pointer3);
      cb::Vec3 ring = controllerCircle->position();
      cb::Vec3 finger = inputPointer->position();
      cb::Vec2 d{finger.x - ring.x, finger.y - ring.y};
      cb::Vec2 n = d.Normalized();
      inputDirection = {n.x, n.y, 0};
      float travel = (a - b) * 0.5f;
      if (Distance2D(ring, finger) < travel)
        controllerFingerStick->SetPosition(finger);
      else
        controllerFingerStick->SetPosition(ring + inputDirection * travel);  // on the rim
      HorrizontalAxis = inputDirection.x;
      VerticalAxis = inputDirection.y;
    }
  }

  if (input.PointerUp()) {
    FadeControls(false, kTouchFadeSpeed);
    SetPlayerMoving(false);
    HorrizontalAxis = 0;
    VerticalAxis = 0;
    inputDirection = {};
    if (controllerCircle && controllerFingerStick) controllerFingerStick->SetPosition(controllerCircle->position());
  }

  // While no finger steers, keys and a pad set the same direction (the ring stays hidden).
  if (!input.PointerHeld() && !input.PointerUp()) SteerByKeysOrPad(input);
}

void ControllerManager::SteerByKeysOrPad(const cb::Input& input) {
  const cb::Vec3 d = KeyOrPadDirection(input);
  const bool steering = d.x != 0 || d.y != 0;
  if (!steering && !keysSteering_) return;
  if (steering != keysSteering_) SetPlayerMoving(steering);
  keysSteering_ = steering;
  inputDirection = d;
  HorrizontalAxis = d.x;
  VerticalAxis = d.y;
}

void ControllerManager::SetPlayerMoving(bool moving) {
  if (!gameManagers) {
    WarnMissingReference(*this, "gameManagers");
    return;
  }
  if (PlayerController* player = NeedReference(*gameManagers, gameManagers->player, "player")) player->moving = moving;
}

void ControllerManager::FadeControls(bool in, float speed) {
  if (!touchControllors) {
    WarnMissingReference(*this, "touchControllors");
    return;
  }
  touchControllors->Fade(in, speed);
}

bool ControllerManager::IsPointerOverUIObject(cb::Scene& scene) {
  return scene.Service<cb::UISystem>().IsPointerOverUI(scene.Service<cb::Input>().PointerPosition());
}

}  // namespace cagebreak
