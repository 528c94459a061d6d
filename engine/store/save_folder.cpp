#include "engine/store/save_folder.h"

#include <cstdlib>
#include <system_error>

#include "engine/store/store_error.h"

namespace cb {

namespace fs = std::filesystem;

namespace {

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
  return {ReadVariable("XDG_DATA_HOME"), ReadVariable("HOME")};
}

fs::path ResolveSaveFolder(const std::optional<fs::path>& overrideFolder,
                           const SaveFolderEnvironment& environment) {
  if (overrideFolder) {
    if (overrideFolder->empty())
      throw StoreError("the save folder given with --save-dir is empty; name a folder", {});
    std::error_code error;
    fs::path absolute = fs::absolute(*overrideFolder, error);
    return (error ? *overrideFolder : absolute).lexically_normal();
  }
  if (IsAbsolutePath(environment.xdgDataHome))
    return (fs::path(*environment.xdgDataHome) / "cagebreak").lexically_normal();
  if (IsAbsolutePath(environment.home))
    return (fs::path(*environment.home) / ".local" / "share" / "cagebreak").lexically_normal();
  throw StoreError(
      "cannot find a save folder: neither XDG_DATA_HOME nor HOME is set to an absolute path; "
      "set one of them or pass --save-dir DIR",
      {});
}

void CreateSaveFolder(const fs::path& folder) {
  std::error_code error;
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
