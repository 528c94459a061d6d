#pragma once
// Moving an unreadable save out of the way without ever losing it: the file is renamed
// beside itself with "corrupt", the UTC time and a sequence number in its name, and no
// earlier set-aside file is ever overwritten.
#include <chrono>
#include <filesystem>

namespace cb {

// Renames `file` (e.g. prefs.sqlite) to <stem>-corrupt-<YYYYMMDDThhmmssZ>-<n><extension>
// (prefs-corrupt-20240115T120000Z-1.sqlite) in the same folder, with the lowest n >= 1 that
// is free. Files named <file><suffix> for the given sidecar suffixes (SQLite's -journal, -wal
// and -shm) go along under <new name><suffix>: they belong to the old file and may be needed
// to read it, and beside the fresh file SQLite would delete them or take them for its own.
// Returns the new path of `file`.
// Throws StoreError when the rename fails.
std::filesystem::path SetAsideUnreadableFile(const std::filesystem::path& file,
                                             std::chrono::system_clock::time_point now);

}  // namespace cb
