/*
 * Holds the current settings and pushes them to the audio, the UI and the window. Attach and
 * Change both clamp, raise the revision and end in Apply.
 */
#include "engine/app/settings_service.h"

#include "engine/app/settings_store.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_system.h"

namespace cb {

void SettingsService::Attach(SettingsStore& store) {
  store_ = &store;
  settings_ = store.Load().Clamped();
  ++revision_;
  Apply();
}

void SettingsService::Change(const Settings& settings) {
  const Settings next = settings.Clamped();
  // Until the first revision, even settings equal to the defaults go through, so they get applied
  // once.
  if (next == settings_ && revision_ > 0) return;
  settings_ = next;
  ++revision_;
  if (store_) store_->Save(settings_);
  Apply();
}

void SettingsService::Apply() {
  scene().Service<AudioSystem>().SetMasterGain(settings_.PlayedVolume());
  scene().Service<UISystem>().textScale = settings_.textSize;
  if (applyToWindow) applyToWindow(settings_);
}

}  // namespace cb
