#pragma once
// An output of a run (event log, scene dump, screenshot, recording), written whole or not at
// all: the bytes go to a temporary file beside the path and are renamed over it by Commit, so
// a failed run or a full disk never leaves a half-written file, nor an emptied one, in its
// place. A path that is a device or a pipe (/dev/null, /dev/stdout) cannot be replaced and is
// written in place. Every write and the close are checked; Commit reports the first failure.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace cb {

class OutputFile {
 public:
  // `what` names the output in messages ("event log"). Throws std::runtime_error
  // "cannot write the <what> <path>: <reason>" when the file cannot be created.
  OutputFile(std::filesystem::path path, std::string what);
  ~OutputFile();  // an output never committed leaves nothing behind
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // A failure is remembered; later writes are dropped and Commit reports it.
  void Write(std::string_view bytes);
  // Hands what was written to the system, so a run that crashes keeps it in the temporary file.
  void Flush();
  // Closes the file and puts it at its path. Throws std::runtime_error naming the path when a
  // write, the close or the rename failed. Does nothing the second time.
  void Commit();

  const std::filesystem::path& path() const { return path_; }
  // Where the bytes go until Commit: the temporary file, or the path itself when written in place.
  const std::filesystem::path& writingTo() const { return writingTo_; }

 private:
  [[noreturn]] void Fail(const std::string& reason) const;
  void NoteError();

  std::filesystem::path path_;
  std::filesystem::path writingTo_;
  std::string what_;
  std::FILE* file_ = nullptr;
  bool inPlace_ = false;
  bool committed_ = false;
  int error_ = 0;  // errno of the first failure
};

// The whole of `bytes` as `path`, through an OutputFile.
void WriteOutputFile(const std::filesystem::path& path, const std::string& what, std::string_view bytes);

}  // namespace cb
