#pragma once
// A run's outputs (--events, --dump-scene, --screenshot, --record) must not land on what the
// run reads or keeps: writing one over the scene, an asset or the store would destroy it.
#include <filesystem>

#include "engine/app/app_config.h"

namespace cb {

struct RunInputs {
  std::filesystem::path scene;       // the scene file played
  std::filesystem::path assetRoot;   // every file under it
  std::filesystem::path saveFolder;  // the store's folder, every file in it
};

// Throws UsageError naming the option and what it would overwrite: an output that is the
// scene, lies under the assets or save folder, is the input script, or is another output.
// Devices and pipes (/dev/null) are never inputs and always pass.
void RefuseOutputsOverInputs(const AppConfig& config, const RunInputs& inputs);

}  // namespace cb
