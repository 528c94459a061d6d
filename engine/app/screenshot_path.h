#pragma once
// Where the screenshot key (F12) writes: <data folder>/screenshots/cagebreak-<local date and
// time>.png, e.g. cagebreak-20240115-134502.png, with -2, -3 ... when that second already has
// one, so a screenshot never overwrites another.
#include <filesystem>

#include "engine/store/clock.h"

namespace cb {

// Picks the free name; creates the screenshots folder. Throws std::runtime_error naming the
// folder when it cannot be made.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& dataFolder, const Clock& clock);

}  // namespace cb
