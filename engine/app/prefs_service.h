#pragma once
// The preference store and the local clock as the game reaches them from a scene:
//
//   auto& prefs = scene().Service<cb::PrefsService>();
//   prefs.store().SetInt("Coins", coins);
//   cb::Instant now = prefs.clock().Now();
//
// The app opens the store on the save folder, attaches it before the scene is loaded (so
// components can read saved progress when they are created or started), and saves it after
// the quit callbacks. Tests attach a store in a temporary folder and a FixedClock.
#include "engine/core/service.h"
#include "engine/store/clock.h"
#include "engine/store/prefs_store.h"

namespace cb {

class PrefsService final : public SceneService {
 public:
  explicit PrefsService(Scene& scene) : SceneService(scene) {}

  // Both must outlive the scene; the caller keeps ownership and decides when to save.
  void Attach(PrefsStore& store, const Clock& clock);
  bool attached() const { return store_ != nullptr; }

  // Assert when nothing was attached.
  PrefsStore& store() const;
  const Clock& clock() const;

 private:
  PrefsStore* store_ = nullptr;
  const Clock* clock_ = nullptr;
};

}  // namespace cb
