#pragma once
// The settings screen's rows: each button changes one of the player's settings through the
// engine's SettingsService (kept at once, applied at once), and the value texts follow every
// change, also one made elsewhere (F11 for fullscreen).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_text.h"

namespace cb {
struct Settings;
}

namespace cagebreak {

class SettingsMenu : public cb::Component {
  CB_COMPONENT(SettingsMenu, cb::Component)
 public:
  // Steps of the volume and text size buttons.
  static constexpr float kVolumeStep = 0.1f;
  static constexpr float kTextSizeStep = 0.25f;

  cb::Ref<cb::UIText> masterVolumeText;
  cb::Ref<cb::UIText> effectsVolumeText;
  cb::Ref<cb::UIText> muteText;
  cb::Ref<cb::UIText> frameRateText;
  cb::Ref<cb::UIText> textSizeText;
  cb::Ref<cb::UIText> colourBlindText;
  cb::Ref<cb::UIText> fullscreenText;
  cb::Ref<cb::SceneObject> fullscreenRow;  // hidden in runs without a window to fill

  void MasterVolumeDown();
  void MasterVolumeUp();
  void EffectsVolumeDown();
  void EffectsVolumeUp();
  void ToggleMute();
  void ToggleFrameRate();
  void TextSizeDown();
  void TextSizeUp();
  void ToggleColourBlind();
  void ToggleFullscreen();

  void Start() override;
  void Update() override;

  // "70%": a 0..1 share as a whole percentage.
  static std::string Percent(float share);

 private:
  template <class Change>
  void Edit(Change change);
  void ShowValues();
  long long shownRevision_ = -1;
};

}  // namespace cagebreak
