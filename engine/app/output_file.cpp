/*
 * Collects an output's bytes in a file and moves it into place at the end. Write and Flush do not
 * throw: they store the first error number, which blocks later writes, and Commit turns it into an
 * exception.
 */
#include "engine/app/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace cb {

namespace fs = std::filesystem;

OutputFile::OutputFile(fs::path path, std::string what) : path_(std::move(path)), what_(std::move(what)) {
  std::error_code ec;
  // Follows links. For a path that does not exist yet both tests below are false, so it takes the
  // temporary-file route.
  const fs::file_status status = fs::status(path_, ec);
  if (fs::is_directory(status)) Fail("it is a folder; name a file");
  inPlace_ = fs::exists(status) && !fs::is_regular_file(status);
  // The pid keeps two runs writing the same output from sharing a temporary file.
  writingTo_ = inPlace_ ? path_
                        : path_.parent_path() / ("." + path_.filename().string() + "." +
                                                 std::to_string(static_cast<long>(getpid())) + ".tmp");
  file_ = std::fopen(writingTo_.c_str(), "wb");
  if (!file_) Fail(std::string(std::strerror(errno)) + "; check that its folder exists and is writable");
}

OutputFile::~OutputFile() {
  if (file_) std::fclose(file_);
  // Also cleans up after a Commit that threw, because committed_ is set only once the rename has
  // succeeded.
  if (!committed_ && !inPlace_) {
    std::error_code ec;
    fs::remove(writingTo_, ec);
  }
}

void OutputFile::NoteError() {
  // Falls back to EIO when errno is 0, since a zero error_ would mean that nothing failed.
  if (!error_) error_ = errno ? errno : EIO;
}

void OutputFile::Write(std::string_view bytes) {
  if (!file_ || error_ || bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) NoteError();
}

void OutputFile::Flush() {
  if (file_ && !error_ && std::fflush(file_) != 0) NoteError();
}

void OutputFile::Commit() {
  if (committed_ || !file_) return;
  Flush();
  const int closed = std::fclose(file_);
  // Cleared before anything can throw, so the destructor does not close the file a second time.
  file_ = nullptr;
  if (closed != 0) NoteError();
  if (error_) Fail(std::strerror(error_));
  if (!inPlace_) {
    std::error_code ec;
    fs::rename(writingTo_, path_, ec);
    if (ec) Fail(ec.message());
  }
  committed_ = true;
}

void OutputFile::Fail(const std::string& reason) const {
  throw std::runtime_error("cannot write the " + what_ + " " + path_.string() + ": " + reason);
}

void WriteOutputFile(const fs::path& path, const std::string& what, std::string_view bytes) {
  OutputFile out(path, what);
  out.Write(bytes);
  out.Commit();
}

}  // namespace cb
