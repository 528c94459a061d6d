#pragma once
// Helpers shared by the fuzz targets: a scratch folder of this process that readers which
// take a file (through an asset library) read the input from, and a check that aborts with
// its reason so libFuzzer records the input.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace cb::fuzz {

inline void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// A refusal is one line: a message that spans lines (or hides text behind a NUL) is a finding.
inline void CheckMessage(const std::string& message) {
  Check(message.find_first_of(std::string("\n\r\0", 3)) == std::string::npos, "a message is not one line");
}

class Scratch {
 public:
  Scratch() : path_(std::filesystem::temp_directory_path() / ("cagebreak-fuzz-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  void Write(const std::string& name, std::string_view bytes) const {
    std::ofstream(path_ / name, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path path_;
};

inline const Scratch& ScratchFolder() {
  static const Scratch scratch;
  return scratch;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace cb::fuzz
