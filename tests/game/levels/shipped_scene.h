#pragma once
// The shipped scene (assets/scenes/main.json) loaded with every type the game registers, as
// the cagebreak executable loads it, with a preference store in a fresh folder.
#include <filesystem>
#include <memory>

#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/store/clock.h"
#include "engine/store/prefs_store.h"

namespace cagebreak {
class GameManagers;
}

namespace cagebreak::testing {

struct ShippedScene {
  // `folder` empty: a fresh folder, removed afterwards; else that folder, kept.
  explicit ShippedScene(std::filesystem::path folder = {});
  ~ShippedScene();

  // Runs the first frame, then starts the first level as the start screen's button does and
  // plays `frames` more frames of 1/60 s. The hub, or nullptr when the scene has none.
  GameManagers* StartFirstLevel(int frames = 0);

  std::filesystem::path saveFolder;
  bool ownsSaveFolder = true;
  cb::TypeRegistry registry;
  std::unique_ptr<cb::AssetLibrary> library;
  std::unique_ptr<cb::PrefsStore> store;
  std::unique_ptr<cb::FixedClock> clock;
  std::unique_ptr<cb::Scene> scene;
};

}  // namespace cagebreak::testing
