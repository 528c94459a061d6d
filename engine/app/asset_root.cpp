/*
 * Finds the running program's file and, from such a path, the assets folder of the same tree.
 */
#include "engine/app/asset_root.h"

#include <system_error>

namespace cb {

namespace fs = std::filesystem;

fs::path ExecutablePath(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self;
  fs::path fallback = argv0 != nullptr ? fs::path(argv0) : fs::path();
  fs::path canonical = fs::weakly_canonical(fs::absolute(fallback, ec), ec);
  return ec ? fallback : canonical;
}

fs::path FindAssetRoot(const fs::path& executable) {
  // Works on the text alone, without following links: /usr/bin/cagebreak gives
  // /usr/share/cagebreak/assets.
  const fs::path root = (executable.parent_path() / ".." / "share" / "cagebreak" / "assets").lexically_normal();
  std::error_code ec;
  // With an error code passed, a folder that cannot be examined also ends as AssetRootError, not
  // as a filesystem exception.
  if (!fs::is_directory(root, ec))
    throw AssetRootError("cannot find the game's assets: expected the folder " + root.string() +
                         " (the build links it to the source assets/ when CMake configures; "
                         "an install puts it beside bin/)");
  return root;
}

}  // namespace cb
