#pragma once
// The player's settings as a scene reaches them:
//
//   auto& settings = scene().Service<cb::SettingsService>();
//   cb::Settings s = settings.current();
//   s.mute = !s.mute;
//   settings.Change(s);   // kept, saved, and applied to the sound and the UI at once
//
// The app attaches the store before the scene loads. The engine's own share is applied here
// (volume to AudioSystem, text size to UISystem); the window's through `applyToWindow`, which
// a windowed run sets; the game's (frame-rate text, palette) by components that compare
// `revision()` with the one they last applied.
#include <functional>

#include "engine/app/settings.h"
#include "engine/core/service.h"

namespace cb {

class SettingsStore;

class SettingsService final : public SceneService {
 public:
  explicit SettingsService(Scene& scene) : SceneService(scene) {}

  // Loads the kept settings and applies them; `store` must outlive the scene. Without a
  // store (tests) the settings start at their defaults and live in memory.
  void Attach(SettingsStore& store);

  const Settings& current() const { return settings_; }
  // Counts the changes; starts at 1 once attached or first changed.
  long long revision() const { return revision_; }
  // Clamps, keeps, saves (when anything changed) and applies.
  void Change(const Settings& settings);

  // Set by a windowed run: puts the window in or out of fullscreen.
  std::function<void(const Settings&)> applyToWindow;

 private:
  void Apply();

  SettingsStore* store_ = nullptr;
  Settings settings_;
  long long revision_ = 0;
};

}  // namespace cb
