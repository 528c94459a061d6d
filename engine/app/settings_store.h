#pragma once
// Where the settings are kept between launches. A small interface, so a build whose files
// live elsewhere (a browser's storage) brings its own; SettingsFile is the desktop's.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/app/settings.h"

namespace cb {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The settings kept, or the defaults when there are none yet or they cannot be read.
  virtual Settings Load() = 0;
  virtual void Save(const Settings& settings) = 0;
};

// settings.json in the settings folder. Never stops the game: a file that cannot be read is
// set aside (renamed beside itself, never deleted) and the defaults used; a folder or file
// that cannot be written keeps the settings for this run only. Each trouble is reported once
// through `notice`, with the path and the fix.
class SettingsFile final : public SettingsStore {
 public:
  using Notice = std::function<void(const std::string&)>;
  SettingsFile(std::filesystem::path folder, Notice notice);

  Settings Load() override;
  // Written whole to a temporary file, then renamed over the old one: a crash leaves the old
  // settings or the new, never half of them.
  void Save(const Settings& settings) override;

  const std::filesystem::path& path() const { return path_; }

 private:
  void Report(const std::string& message);

  std::filesystem::path folder_;
  std::filesystem::path path_;
  Notice notice_;
  bool saveFailureReported_ = false;
};

}  // namespace cb
