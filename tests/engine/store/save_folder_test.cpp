// Where saves go, from the override and the environment given as values.
#include "engine/store/save_folder.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/store/store_error.h"
#include "tests/engine/store/temp_folder.h"

namespace cb {
namespace {

namespace fs = std::filesystem;
using std::nullopt;

// Checks how the save folder is chosen and created. The resolve tests pass the override and the
// two environment values in as plain data, so they neither read nor change the process
// environment. The prepare and create tests work on real folders inside a temporary root, and
// failures are checked through the StoreError they throw.
struct ResolveCase {
  const char* name;
  std::optional<fs::path> overrideFolder;
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
  fs::path expected;
};

TEST(SaveFolder, ResolvesFromOverrideThenXdgDataHomeThenHome) {
  const std::vector<ResolveCase> cases = {
      {"override wins", fs::path("/srv/saves"), "/xdg", "/home/ann", "/srv/saves"},
      {"override wins without environment", fs::path("/srv/saves"), nullopt, nullopt, "/srv/saves"},
      {"relative override is made absolute", fs::path("saves/a"), nullopt, "/home/ann",
       fs::current_path() / "saves/a"},
      {"absolute XDG_DATA_HOME", nullopt, "/xdg", "/home/ann", "/xdg/cagebreak"},
      {"XDG_DATA_HOME with a trailing slash", nullopt, "/xdg/", "/home/ann", "/xdg/cagebreak"},
      {"relative XDG_DATA_HOME is ignored", nullopt, "xdg", "/home/ann", "/home/ann/.local/share/cagebreak"},
      {"empty XDG_DATA_HOME is ignored", nullopt, "", "/home/ann", "/home/ann/.local/share/cagebreak"},
      {"unset XDG_DATA_HOME", nullopt, nullopt, "/home/ann", "/home/ann/.local/share/cagebreak"},
      {"XDG_DATA_HOME without HOME", nullopt, "/xdg", nullopt, "/xdg/cagebreak"},
  };
  for (const ResolveCase& c : cases) {
    EXPECT_EQ(ResolveSaveFolder(c.overrideFolder, {c.xdgDataHome, c.home}), c.expected) << c.name;
  }
}

TEST(SaveFolder, WithoutAnyUsableFolderTheErrorNamesTheWayOut) {
  // Three ways to have nothing usable: both unset, HOME empty, and both relative. A relative HOME
  // is refused just as a relative XDG_DATA_HOME is.
  const std::vector<SaveFolderEnvironment> environments = {
      {nullopt, nullopt}, {nullopt, ""}, {"relative", "also/relative"}};
  for (const SaveFolderEnvironment& environment : environments) {
    try {
      ResolveSaveFolder(nullopt, environment);
      ADD_FAILURE() << "resolving should fail";
    } catch (const StoreError& e) {
      EXPECT_NE(std::string(e.what()).find("--save-dir"), std::string::npos) << e.what();
    }
  }
  // An override that is given but empty is an error. It does not fall back to HOME, although
  // "/home/ann" alone would resolve.
  EXPECT_THROW(ResolveSaveFolder(fs::path(), {nullopt, "/home/ann"}), StoreError);
}

TEST(SaveFolder, PrepareCreatesTheFolderAndItsParents) {
  testing::TempFolder root;
  const fs::path folder = PrepareSaveFolder(nullopt, {(root.path() / "data").string(), nullopt});
  EXPECT_EQ(folder, root.path() / "data" / "cagebreak");
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(PrepareSaveFolder(nullopt, {(root.path() / "data").string(), nullopt}), folder)
      << "an existing folder is fine";
}

TEST(SaveFolder, AFileInTheWayIsNamedInTheError) {
  testing::TempFolder root;
  // The first path is itself a regular file; the second has that file as its parent, so no folder
  // can be made below it.
  const std::vector<fs::path> blocked = {root.path() / "file", root.path() / "file" / "below"};
  std::ofstream(root.path() / "file") << "x";
  for (const fs::path& folder : blocked) {
    try {
      CreateSaveFolder(folder);
      ADD_FAILURE() << "creating " << folder << " should fail";
    } catch (const StoreError& e) {
      EXPECT_NE(std::string(e.what()).find(folder.string()), std::string::npos) << e.what();
      // The error carries the folder that was asked for, not the entry that blocks it: for
      // "file/below" the obstacle is "file", yet path() is "file/below".
      EXPECT_EQ(e.path(), folder);
    }
  }
}

}  // namespace
}  // namespace cb
