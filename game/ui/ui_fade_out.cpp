#include "game/ui/ui_fade_out.h"

#include "engine/core/scene.h"

namespace cagebreak {

void UIFadeOut::Describe(cb::TypeBuilder<UIFadeOut>& t) {
  CB_FIELD(t, uiGroup);
  t.Operation("Fade", &UIFadeOut::FadeOp);
  t.Operation("InitilializeCanvas", &UIFadeOut::InitilializeCanvas);
}

void UIFadeOut::Created() {
  if (!uiGroup) InitilializeCanvas();
}

void UIFadeOut::InitilializeCanvas() { uiGroup = sceneObject().GetComponent<cb::UIGroup>(); }

// The plain fade's end state follows its direction: shown panels take the pointer.
void UIFadeOut::Fade(bool tougle, float speedMultiplier) { Fade(tougle, speedMultiplier, tougle); }

void UIFadeOut::Fade(bool tougle, float speedMultiplier, bool raycastToggle) {
  if (!BeginFade(speedMultiplier)) return;
  EndActions end{.raycastToggle = raycastToggle};
  StartRoutine(FadeTowards(tougle, end));
}

void UIFadeOut::Fade(bool tougle, float speedMultiplier, cb::Ref<cb::UIText> text, cb::Color color,
                     bool raycastToggle) {
  if (!sceneObject().activeInHierarchy()) return;
  if (!BeginFade(speedMultiplier)) return;
  EndActions end{.raycastToggle = raycastToggle, .text = text, .color = color, .recolor = true};
  StartRoutine(FadeTowards(tougle, end));
}

// Shared first steps: a fader without a group ignores the call entirely; otherwise the new
// speed stands and whatever fade was running stops where it is, without its end actions.
bool UIFadeOut::BeginFade(float speedMultiplier) {
  if (!uiGroup) InitilializeCanvas();
  if (!uiGroup) return false;
  fadeSpeed_ = speedMultiplier;
  StopAllRoutines();
  return true;
}

cb::Routine UIFadeOut::FadeTowards(bool in, EndActions end) {
  // The group may be destroyed under a running fade; the fade then ends with nothing to do.
  while (cb::UIGroup* group = uiGroup.get()) {
    if (in ? group->alpha >= 1 : group->alpha <= 0) {
      Finish(end);
      co_return;
    }
    const float frameTime = scene().time().deltaTime();
    const float step = frameTime * fadeSpeed_;
    group->SetAlpha(in ? group->alpha + step : group->alpha - step);  // a group holds alpha in 0..1
    co_await cb::WaitForSeconds(frameTime);
  }
}

void UIFadeOut::Finish(const EndActions& end) {
  if (cb::UIGroup* group = uiGroup.get()) group->blocksRaycasts = end.raycastToggle;
  if (end.recolor)
    if (cb::UIText* text = end.text.get()) text->color = end.color;
}

}  // namespace cagebreak
