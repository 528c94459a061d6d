/*
 * Picks an unused, time-stamped PNG path and creates its folder but not the file, so the name
 * stays free until the caller writes it.
 */
#include "engine/app/screenshot_path.h"

#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string>
#include <system_error>

namespace cb {

namespace fs = std::filesystem;

fs::path NextScreenshotPath(const fs::path& dataFolder, const Clock& clock) {
  const fs::path folder = dataFolder / "screenshots";
  std::error_code error;
  fs::create_directories(folder, error);
  if (error)
    throw std::runtime_error("cannot create the screenshot folder " + folder.string() + ": " + error.message() +
                             "; pass --save-dir with a folder you can write to");

  const Instant now = clock.Now();
  // Local time, by the clock's own zone rather than the C library's.
  const std::time_t local = std::chrono::system_clock::to_time_t(now) +
                            static_cast<std::time_t>(clock.UtcOffsetAt(now).count());
  std::tm parts{};
  char stamp[32] = "00000000-000000";
  // The zone offset is already added, so gmtime_r splits the time without shifting it again; if it
  // fails, the zero stamp stays.
  if (gmtime_r(&local, &parts) != nullptr) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);

  const std::string base = std::string("cagebreak-") + stamp;
  fs::path path = folder / (base + ".png");
  // Shots within one second get -2, then -3; a failed exists() check returns false and ends the
  // search.
  for (int n = 2; fs::exists(path, error); ++n) path = folder / (base + "-" + std::to_string(n) + ".png");
  return path;
}

}  // namespace cb
