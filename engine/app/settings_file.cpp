/*
 * Loads and saves the settings as one JSON file, turning trouble into a notice and a fallback.
 * Load gives defaults when no file is found, and moves an unusable one aside first. Save writes a
 * sibling file and renames it over the real one.
 */
#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/app/settings_store.h"
#include "engine/platform/persistent_files.h"
#include "engine/store/set_aside.h"
#include "engine/store/store_error.h"

namespace cb {

namespace fs = std::filesystem;

SettingsFile::SettingsFile(fs::path folder, Notice notice)
    : folder_(std::move(folder)), path_(folder_ / "settings.json"), notice_(std::move(notice)) {}

void SettingsFile::Report(const std::string& message) {
  if (notice_) notice_(message);
}

Settings SettingsFile::Load() {
  std::error_code error;
  // The error_code overload does not throw; a path that cannot be checked counts as absent, so
  // defaults are returned without a notice.
  if (!fs::exists(path_, error)) return Settings{};
  std::ifstream in(path_, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string why;
  // Catches a file that did not open. An empty file gets past this and is refused by the parser as
  // not JSON.
  if (!in && !in.eof()) {
    why = "it cannot be read";
  } else {
    try {
      return SettingsFromJson(text.str());
    } catch (const std::exception& e) {
      why = e.what();
    }
  }
  try {
    fs::path aside = SetAsideUnreadableFile(path_, std::chrono::system_clock::now());
    Report("the settings file " + path_.string() + " is unreadable (" + why + "); it was moved to " +
           aside.string() + " and the default settings are used");
  } catch (const StoreError& e) {
    Report("the settings file " + path_.string() + " is unreadable (" + why +
           ") and cannot be moved aside (" + e.what() + "); the default settings are used this run");
  }
  return Settings{};
}

void SettingsFile::Save(const Settings& settings) {
  try {
    std::error_code made;
    fs::create_directories(folder_, made);
    if (made) throw StoreError("cannot create the settings folder " + folder_.string() + ": " + made.message(), folder_);
    const fs::path temporary = path_.string() + ".new";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out << SettingsToJson(settings);
      // Closing flushes the buffered text, so a full disk shows in the stream state before the
      // rename can replace the good file.
      out.close();
      if (!out) throw StoreError("cannot write " + temporary.string(), temporary);
    }
    std::error_code error;
    fs::rename(temporary, path_, error);
    if (error) throw StoreError("cannot replace " + path_.string() + ": " + error.message(), path_);
    // A browser keeps files in memory until they are flushed to its storage.
    FlushPersistentFiles();
  } catch (const StoreError& e) {
    // The flag is never cleared, so only the first failed save of this object is reported, though
    // each later Save still tries to write.
    if (saveFailureReported_) return;
    saveFailureReported_ = true;
    Report(std::string(e.what()) + "; the settings are kept for this run only (pass --config-dir with a "
           "folder you can write to)");
  }
}

}  // namespace cb
