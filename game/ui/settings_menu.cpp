/*
 * Every button takes the same path: a small lambda goes to Edit, which changes a copy of the
 * current settings, hands it to SettingsService and redraws all the value texts. The texts are
 * read back from the service, so they show what it holds rather than what was asked for. The
 * service's revision number ties the menu to changes made elsewhere: Update redraws when it
 * differs from the one last drawn.
 */
#include "game/ui/settings_menu.h"

#include <cmath>
#include <string>

#include "engine/app/settings_service.h"
#include "engine/core/scene.h"

namespace cagebreak {

namespace {

// A row whose text is not set is skipped without a warning, so a scene may leave rows out.
void SetText(const cb::Ref<cb::UIText>& text, const std::string& value) {
  if (text) text->text = value;
}

const char* OnOff(bool on) { return on ? "On" : "Off"; }

// Volumes land on whole steps, so ten presses down reach exactly silence.
float Stepped(float value, float step) { return std::round(value / step) * step; }

}  // namespace

void SettingsMenu::Describe(cb::TypeBuilder<SettingsMenu>& t) {
  CB_FIELD(t, masterVolumeText);
  CB_FIELD(t, effectsVolumeText);
  CB_FIELD(t, muteText);
  CB_FIELD(t, frameRateText);
  CB_FIELD(t, textSizeText);
  CB_FIELD(t, colourBlindText);
  CB_FIELD(t, fullscreenText);
  CB_FIELD(t, fullscreenRow);
  t.Operation("MasterVolumeDown", &SettingsMenu::MasterVolumeDown);
  t.Operation("MasterVolumeUp", &SettingsMenu::MasterVolumeUp);
  t.Operation("EffectsVolumeDown", &SettingsMenu::EffectsVolumeDown);
  t.Operation("EffectsVolumeUp", &SettingsMenu::EffectsVolumeUp);
  t.Operation("ToggleMute", &SettingsMenu::ToggleMute);
  t.Operation("ToggleFrameRate", &SettingsMenu::ToggleFrameRate);
  t.Operation("TextSizeDown", &SettingsMenu::TextSizeDown);
  t.Operation("TextSizeUp", &SettingsMenu::TextSizeUp);
  t.Operation("ToggleColourBlind", &SettingsMenu::ToggleColourBlind);
  t.Operation("ToggleFullscreen", &SettingsMenu::ToggleFullscreen);
}

// Rounded, not cut off, so 0.6999 reads 70% and not 69%. Shares above 1 work too: a text size of
// 1.25 reads 125%.
std::string SettingsMenu::Percent(float share) {
  return std::to_string(static_cast<int>(std::lround(share * 100))) + "%";
}

// Works on a copy, so the service sees the whole change in one call. ShowValues then notes the new
// revision, which spares Update a second redraw.
template <class Change>
void SettingsMenu::Edit(Change change) {
  cb::SettingsService& service = scene().Service<cb::SettingsService>();
  cb::Settings s = service.current();
  change(s);
  service.Change(s);
  ShowValues();
}

void SettingsMenu::MasterVolumeDown() { Edit([](cb::Settings& s) { s.masterVolume = Stepped(s.masterVolume - kVolumeStep, kVolumeStep); }); }
void SettingsMenu::MasterVolumeUp() { Edit([](cb::Settings& s) { s.masterVolume = Stepped(s.masterVolume + kVolumeStep, kVolumeStep); }); }
void SettingsMenu::EffectsVolumeDown() { Edit([](cb::Settings& s) { s.effectsVolume = Stepped(s.effectsVolume - kVolumeStep, kVolumeStep); }); }
void SettingsMenu::EffectsVolumeUp() { Edit([](cb::Settings& s) { s.effectsVolume = Stepped(s.effectsVolume + kVolumeStep, kVolumeStep); }); }
void SettingsMenu::ToggleMute() { Edit([](cb::Settings& s) { s.mute = !s.mute; }); }
void SettingsMenu::ToggleFrameRate() { Edit([](cb::Settings& s) { s.showFrameRate = !s.showFrameRate; }); }
// Sizes move in quarters: from 1.0 one press down gives 0.75, which is 3 steps of 0.25.
void SettingsMenu::TextSizeDown() { Edit([](cb::Settings& s) { s.textSize = Stepped(s.textSize - kTextSizeStep, kTextSizeStep); }); }
void SettingsMenu::TextSizeUp() { Edit([](cb::Settings& s) { s.textSize = Stepped(s.textSize + kTextSizeStep, kTextSizeStep); }); }
void SettingsMenu::ToggleColourBlind() { Edit([](cb::Settings& s) { s.colourBlind = !s.colourBlind; }); }
void SettingsMenu::ToggleFullscreen() { Edit([](cb::Settings& s) { s.fullscreen = !s.fullscreen; }); }

void SettingsMenu::ShowValues() {
  const cb::SettingsService& service = scene().Service<cb::SettingsService>();
  const cb::Settings& s = service.current();
  // Must be noted on each redraw, or Update would format every text again each frame.
  shownRevision_ = service.revision();
  SetText(masterVolumeText, Percent(s.masterVolume));
  SetText(effectsVolumeText, Percent(s.effectsVolume));
  SetText(muteText, s.mute ? "Muted" : "On");
  SetText(frameRateText, OnOff(s.showFrameRate));
  SetText(textSizeText, Percent(s.textSize));
  SetText(colourBlindText, s.colourBlind ? "Colour-blind" : "Standard");
  SetText(fullscreenText, OnOff(s.fullscreen));
}

void SettingsMenu::Start() {
  // Decided once, here: if applyToWindow is set after Start, the row stays hidden.
  if (fullscreenRow) fullscreenRow->SetActive(static_cast<bool>(scene().Service<cb::SettingsService>().applyToWindow));
  ShowValues();
}

void SettingsMenu::Update() {
  if (scene().Service<cb::SettingsService>().revision() != shownRevision_) ShowValues();
}

}  // namespace cagebreak
