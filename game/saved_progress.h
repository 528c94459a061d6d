#pragma once
// The preference store that holds the saved progress, as game code reaches it from a scene.
#include "engine/core/scene.h"
#include "engine/store/prefs_store.h"

namespace cagebreak {

// nullptr when the scene runs without a store (a test, a tool): nothing is read or saved then.
cb::PrefsStore* PrefsOf(cb::Scene& scene);

}  // namespace cagebreak
