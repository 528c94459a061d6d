/*
 * Runs the quit callbacks, then saves; a throw from Quit skips Save.
 */
#include "engine/app/save_point.h"

#include "engine/core/scene.h"
#include "engine/store/prefs_store.h"

namespace cb {

void QuitAndSave(Scene& scene, PrefsStore& store) {
  scene.Quit();
  store.Save();
}

}  // namespace cb
