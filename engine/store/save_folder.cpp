/*
 * Works out the per-user folders for saves and settings, and creates the save folder on disk. Both
 * resolvers hand their own variable, fallback and option names to one shared helper, so they
 * follow the same order of choice and differ only in those arguments. Only CreateSaveFolder
 * changes the disk. Failures leave as StoreError, which carries an empty path when no folder could
 * be settled on.
 */
#include "engine/store/save_folder.h"

#include <cstdlib>
#include <system_error>

#include "engine/store/store_error.h"

namespace cb {

namespace fs = std::filesystem;

namespace {

// Keeps unset (nullopt) apart from set but empty, and copies the text because a later change to
// the environment may invalidate getenv's pointer.
std::optional<std::string> ReadVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool IsAbsolutePath(const std::optional<std::string>& value) {
  return value && !value->empty() && fs::path(*value).is_absolute();
}

}  // namespace

SaveFolderEnvironment SaveFolderEnvironment::FromProcess() {
  // The order must match the field order in the struct: all three share one type, so a swap would
  // still compile.
  return {ReadVariable("XDG_DATA_HOME"), ReadVariable("HOME"), ReadVariable("XDG_CONFIG_HOME")};
}

namespace {

// One XDG base folder: the override, else $<variable>/cagebreak, else $HOME/<fallback>/cagebreak.
fs::path ResolveXdgFolder(const std::optional<fs::path>& overrideFolder, const std::optional<std::string>& xdgValue,
                          const std::optional<std::string>& home, const char* variable, const fs::path& fallback,
                          const char* what, const char* option) {
  if (overrideFolder) {
    // An empty override is an error and does not fall through to the environment, which would pick
    // a folder the player did not name.
    if (overrideFolder->empty())
      throw StoreError(std::string("the ") + what + " given with " + option + " is empty; name a folder", {});
    std::error_code error;
    // With /work as current directory, "a/../saves" becomes "/work/saves"; ".." is folded
    // textually, without following symlinks.
    fs::path absolute = fs::absolute(*overrideFolder, error);
    return (error ? *overrideFolder : absolute).lexically_normal();
  }
  if (IsAbsolutePath(xdgValue)) return (fs::path(*xdgValue) / "cagebreak").lexically_normal();
  if (IsAbsolutePath(home)) return (fs::path(*home) / fallback / "cagebreak").lexically_normal();
  throw StoreError(std::string("cannot find a ") + what + ": neither " + variable +
                       " nor HOME is set to an absolute path; set one of them or pass " + option + " DIR",
                   {});
}

}  // namespace

fs::path ResolveSaveFolder(const std::optional<fs::path>& overrideFolder,
                           const SaveFolderEnvironment& environment) {
  return ResolveXdgFolder(overrideFolder, environment.xdgDataHome, environment.home, "XDG_DATA_HOME",
                          fs::path(".local") / "share", "save folder", "--save-dir");
}

fs::path ResolveConfigFolder(const std::optional<fs::path>& overrideFolder,
                             const SaveFolderEnvironment& environment) {
  return ResolveXdgFolder(overrideFolder, environment.xdgConfigHome, environment.home, "XDG_CONFIG_HOME",
                          ".config", "settings folder", "--config-dir");
}

void CreateSaveFolder(const fs::path& folder) {
  std::error_code error;
  // A folder that already exists is not an error here, so repeated calls are harmless.
  fs::create_directories(folder, error);
  if (error) {
    throw StoreError("cannot create the save folder '" + folder.string() + "': " +
                         error.message() + "; pass --save-dir with a folder you can write to",
                     folder);
  }
  if (!fs::is_directory(folder, error)) {
    throw StoreError("the save folder '" + folder.string() +
                         "' exists but is not a folder; move it away or pass --save-dir",
                     folder);
  }
}

fs::path PrepareSaveFolder(const std::optional<fs::path>& overrideFolder,
                           const SaveFolderEnvironment& environment) {
  fs::path folder = ResolveSaveFolder(overrideFolder, environment);
  CreateSaveFolder(folder);
  return folder;
}

}  // namespace cb
