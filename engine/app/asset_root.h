#pragma once
// Where the game's assets are, found from the executable's own location so that a build tree
// and an installed tree both work without configuration:
//   <prefix>/bin/cagebreak  ->  <prefix>/share/cagebreak/assets
// The build puts every executable in build/<preset>/bin and links
// build/<preset>/share/cagebreak/assets to the source assets/ folder (apps/cagebreak/CMakeLists.txt),
// so edits to assets/ show up without a rebuild; `cmake --install` copies them instead.
#include <filesystem>
#include <stdexcept>

namespace cb {

struct AssetRootError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The running program's file (from /proc/self/exe; `argv0` when that cannot be read).
std::filesystem::path ExecutablePath(const char* argv0);

// <dir of executable>/../share/cagebreak/assets, normalised. Throws AssetRootError naming the
// folder it expected when there is no such folder.
std::filesystem::path FindAssetRoot(const std::filesystem::path& executable);

}  // namespace cb
