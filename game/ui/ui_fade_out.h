#pragma once
// The one way UI is shown or hidden: screens, the joystick, fighters' overhead canvases and
// health bars, the boss health bar, the screen-blood overlay. A fade moves the UI group's alpha
// by frame time x speed once per frame and touches the input-blocking flag only when it has
// finished, so a screen that is fading out keeps catching the pointer until it is gone.
// A new fade on the same fader cancels the running one (without its end actions) and carries
// on from the alpha it left.
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"

namespace cagebreak {

class UIFadeOut : public cb::Component {
  CB_COMPONENT(UIFadeOut, cb::Component)
 public:
  cb::Ref<cb::UIGroup> uiGroup;

  // The alpha change per second of game time of the fade in progress (the last speed asked).
  float fadeSpeed() const { return fadeSpeed_; }

  void Created() override;
  // Takes the UI group on this fader's own object (none when it has none).
  void InitilializeCanvas();

  // In when `tougle`, else out; at the end the group blocks input after a fade in and lets it
  // through after a fade out.
  void Fade(bool tougle, float speedMultiplier);
  // At the end the input-blocking flag becomes `raycastToggle`, in both directions.
  void Fade(bool tougle, float speedMultiplier, bool raycastToggle);
  // As above, and at the end `text` takes `color`. Does nothing at all on an inactive fader.
  void Fade(bool tougle, float speedMultiplier, cb::Ref<cb::UIText> text, cb::Color color,
            bool raycastToggle);

  // Scene bindings (buttons, animation events) pass one argument: the direction, at speed 1.
  void FadeOp(bool tougle) { Fade(tougle, 1.0f); }

 private:
  // What a fade does once it has reached its end.
  struct EndActions {
    bool raycastToggle = false;
    cb::Ref<cb::UIText> text;  // recoloured when set
    cb::Color color;
    bool recolor = false;
  };
  bool BeginFade(float speedMultiplier);
  // Towards alpha 1 (`in`) or 0, one step a frame, then the end actions.
  cb::Routine FadeTowards(bool in, EndActions end);
  void Finish(const EndActions& end);

  float fadeSpeed_ = 1.0f;
};

}  // namespace cagebreak
