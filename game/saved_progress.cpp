/*
 * Finds the scene's preference service and hands out its store only while one is attached.
 */
#include "game/saved_progress.h"

#include "engine/app/prefs_service.h"

namespace cagebreak {

cb::PrefsStore* PrefsOf(cb::Scene& scene) {
  cb::PrefsService* prefs = scene.FindService<cb::PrefsService>();
  return prefs && prefs->attached() ? &prefs->store() : nullptr;
}

}  // namespace cagebreak
