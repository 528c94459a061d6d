#pragma once
// The one error type of engine/store: a save folder or preference file that cannot be
// used. The message is complete (what failed, the path, and what to do about it), so the
// app can print what() as its single message and exit non-zero.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace cb {

class StoreError : public std::runtime_error {
 public:
  StoreError(const std::string& message, std::filesystem::path path)
      : std::runtime_error(message), path_(std::move(path)) {}

  // The folder or file the error is about.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace cb
