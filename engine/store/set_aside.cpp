#include "engine/store/set_aside.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

#include "engine/store/store_error.h"

namespace cb {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSidecarSuffixes[] = {"-journal", "-wal", "-shm"};

std::string UtcStamp(std::chrono::system_clock::time_point now) {
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  char text[32] = "00000000T000000Z";
  if (gmtime_r(&t, &utc) != nullptr) std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

enum class Move { kDone, kTargetExists };

// Renames without replacing: link() fails on an existing target where rename() would
// silently overwrite it. Filesystems without hard links fall back to check-then-rename.
Move MoveWithoutReplacing(const fs::path& from, const fs::path& to) {
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) != 0) {
      const int error = errno;
      ::unlink(to.c_str());
      throw std::system_error(error, std::generic_category());
    }
    return Move::kDone;
  }
  const int error = errno;
  if (error == EEXIST) return Move::kTargetExists;
  if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS && error != EXDEV && error != EMLINK)
    throw std::system_error(error, std::generic_category());
  std::error_code ec;
  if (fs::exists(fs::symlink_status(to, ec))) return Move::kTargetExists;
  fs::rename(from, to);
  return Move::kDone;
}

}  // namespace

fs::path SetAsideUnreadableFile(const fs::path& file, std::chrono::system_clock::time_point now) {
  const std::string base = file.stem().string() + "-corrupt-" + UtcStamp(now) + "-";
  const std::string extension = file.extension().string();
  try {
    for (unsigned sequence = 1;; ++sequence) {
      fs::path target = file.parent_path() / (base + std::to_string(sequence) + extension);
      if (MoveWithoutReplacing(file, target) == Move::kTargetExists) continue;
      for (const char* suffix : kSidecarSuffixes) {
        fs::path sidecar = file.string() + suffix;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(sidecar, ec))) continue;
        // The target name is new, so its sidecar names are free unless someone made them
        // by hand; then the sidecar stays where it is rather than overwrite anything.
        if (MoveWithoutReplacing(sidecar, target.string() + suffix) == Move::kTargetExists)
          throw std::system_error(std::make_error_code(std::errc::file_exists));
      }
      return target;
    }
  } catch (const std::system_error& e) {
    throw StoreError("cannot move the unreadable preferences file '" + file.string() +
                         "' aside: " + e.code().message() +
                         "; move it away by hand or pass --save-dir with another folder",
                     file);
  }
}

}  // namespace cb
