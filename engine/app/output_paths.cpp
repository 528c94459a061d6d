/*
 * Stops a run whose output files would land on its inputs or on each other. Paths are resolved
 * first and then compared, and the first clash throws UsageError naming the option.
 */
#include "engine/app/output_paths.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

namespace cb {

namespace fs = std::filesystem;

namespace {

// The path with every link that exists resolved, so two spellings of one file compare equal.
fs::path Real(const fs::path& p) {
  std::error_code ec;
  // weakly_canonical accepts a path whose last parts do not exist, so an output not yet created is
  // still resolved through its existing folders.
  fs::path real = fs::weakly_canonical(fs::absolute(p, ec), ec);
  return ec ? fs::absolute(p).lexically_normal() : real;
}

bool Inside(const fs::path& file, const fs::path& folder) {
  // Compares whole path components, so /a/assets2 is not inside /a/assets. A folder spelled with a
  // trailing slash ends in an empty component, which is allowed to be left over; the folder itself
  // counts as inside.
  auto [f, d] = std::mismatch(file.begin(), file.end(), folder.begin(), folder.end());
  return d == folder.end() || (std::next(d) == folder.end() && d->empty());
}

bool IsDeviceOrPipe(const fs::path& p) {
  std::error_code ec;
  const fs::file_status s = fs::status(p, ec);
  return fs::exists(s) && !fs::is_regular_file(s) && !fs::is_directory(s);
}

}  // namespace

void RefuseOutputsOverInputs(const AppConfig& config, const RunInputs& inputs) {
  const std::pair<const char*, const std::optional<fs::path>*> outputs[] = {
      {"--events", &config.events},
      {"--dump-scene", &config.dumpScene},
      {"--screenshot", &config.screenshot},
      {"--record", &config.record},
      {"--frame-costs", &config.frameCosts},
  };
  const fs::path scene = Real(inputs.scene);
  const fs::path assets = Real(inputs.assetRoot);
  const fs::path saves = Real(inputs.saveFolder);
  std::vector<std::pair<const char*, fs::path>> seen;
  for (const auto& [option, value] : outputs) {
    // Devices and pipes are skipped before they reach `seen`, so two options may both name
    // /dev/null.
    if (!*value || IsDeviceOrPipe(**value)) continue;
    const fs::path out = Real(**value);
    const std::string given = std::string(option) + " " + (*value)->string();
    auto refuse = [&given](const std::string& what) {
      throw UsageError(given + " would overwrite " + what + "; write it somewhere else");
    };
    if (out == scene) refuse("the scene being played");
    if (!inputs.assetRoot.empty() && Inside(out, assets)) refuse("a file of the assets folder " + assets.string());
    if (!inputs.saveFolder.empty() && Inside(out, saves)) refuse("the saved game in " + saves.string());
    if (config.input && out == Real(*config.input)) refuse("the --input script");
    // Each output is compared with the earlier ones only, which covers every pair once.
    for (const auto& [other, path] : seen)
      if (path == out) refuse(std::string("the ") + other + " output");
    seen.emplace_back(option, out);
  }
}

}  // namespace cb
