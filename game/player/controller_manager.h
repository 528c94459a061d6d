#pragma once
// The floating joystick. Wherever the finger first touches, the ring is placed under it;
// while the finger is held the knob follows it inside the ring, and the direction from the
// ring's centre to the finger is the steering direction the player controller reads. Without
// a finger, WASD, the arrow keys or a pad's left stick set that direction (key_steering.h).
//
// Positions and widths are measured in screen pixels (the pointer's space), so the knob stops
// on the ring's drawn rim whatever the screen's size against the canvas's reference size.
#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_rect.h"

namespace cb {
class Input;
class Scene;
}

namespace cagebreak {

class GameManagers;
class UIFadeOut;

class ControllerManager : public cb::Component {
  CB_COMPONENT(ControllerManager, cb::Component)
 public:
  cb::Ref<GameManagers> gameManagers;  // only to reach the player's `moving`
  cb::Ref<cb::UIRect> controllerCircle;       // the ring; its width sets the knob's travel
  cb::Ref<cb::UIRect> controllerFingerStick;  // the knob
  cb::Ref<cb::UIRect> inputPointer;           // marker under the finger, with a UIImage
  // Unit vector in the screen plane (x right, y up, z 0), or zero while the finger is up.
  cb::Vec3 inputDirection;
  float HorrizontalAxis = 0;
  float VerticalAxis = 0;
  cb::Ref<UIFadeOut> touchControllors;  // the group holding the joystick graphics
  bool showFingerPosition = false;
  // Knob deflection, 5 x ring-to-knob distance / ring width (2.5 x (a - b) / a on the rim).
  float normilizedController = 0;

  void Start() override;
  void Update() override;

  // Whether any UI element that takes the pointer lies under the primary pointer.
  static bool IsPointerOverUIObject(cb::Scene& scene);

 private:
  void JoyStickController();
  void SteerByKeysOrPad(const cb::Input& input);
  void SetPlayerMoving(bool moving);
  void FadeControls(bool in, float speed);

  bool keysSteering_ = false;  // keys or a pad set the direction last frame
};

}  // namespace cagebreak
