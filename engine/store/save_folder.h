#pragma once
// Where saves live: the folder given on the command line (--save-dir), else
// $XDG_DATA_HOME/cagebreak when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/cagebreak. The environment comes in as values so callers (and tests)
// decide where it is read from.
#include <filesystem>
#include <optional>
#include <string>

namespace cb {

struct SaveFolderEnvironment {
  std::optional<std::string> xdgDataHome;  // XDG_DATA_HOME, absent when unset
  std::optional<std::string> home;         // HOME, absent when unset
  std::optional<std::string> xdgConfigHome;  // XDG_CONFIG_HOME, absent when unset

  // Reads XDG_DATA_HOME, HOME and XDG_CONFIG_HOME from this process's environment.
  static SaveFolderEnvironment FromProcess();
};

// Picks the save folder without touching the disk. A relative or empty XDG_DATA_HOME is
// ignored (the XDG rules say so); a relative override is made absolute against the current
// directory so messages name a full path. Throws StoreError when there is no override and
// HOME is unset, empty or relative.
std::filesystem::path ResolveSaveFolder(const std::optional<std::filesystem::path>& overrideFolder,
                                        const SaveFolderEnvironment& environment);

// Where the player's settings live, by the same rules: --config-dir, else
// $XDG_CONFIG_HOME/cagebreak, else $HOME/.config/cagebreak. Apart from the save, which a
// chapter restart wipes.
std::filesystem::path ResolveConfigFolder(const std::optional<std::filesystem::path>& overrideFolder,
                                          const SaveFolderEnvironment& environment);

// Creates `folder` and its missing parents. Throws StoreError naming the folder when it
// cannot be created or exists as something other than a folder.
void CreateSaveFolder(const std::filesystem::path& folder);

// ResolveSaveFolder, then CreateSaveFolder; returns the folder.
std::filesystem::path PrepareSaveFolder(const std::optional<std::filesystem::path>& overrideFolder,
                                        const SaveFolderEnvironment& environment);

}  // namespace cb
