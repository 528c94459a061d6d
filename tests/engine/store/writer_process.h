#pragma once
// A writer program for the crash tests, run as a child whose stdout the test reads line by
// line, to be killed at a random moment.
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace cb::testing {

struct WriterProcess {
  pid_t pid = -1;
  int output = -1;  // read end of the writer's stdout
};

// Starts `exe args...` with its stdout on a pipe; pid -1 when it cannot.
inline WriterProcess StartWriter(const char* exe, const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv{const_cast<char*>(exe)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe, argv.data());
    _exit(127);
  }
  close(fds[1]);
  return {pid, fds[0]};
}

// Reads one line; false at end of output.
inline bool ReadLine(int fd, std::string& line) {
  line.clear();
  char c;
  while (read(fd, &c, 1) == 1) {
    if (c == '\n') return true;
    line.push_back(c);
  }
  return false;
}

// In the writer: one line to the test, unbuffered; a writer that cannot say it stops.
inline void Say(const std::string& line) {
  const std::string text = line + "\n";
  if (::write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(3);
}

// A number from the environment (the crash tests' kill counts and seeds), or `fallback`.
inline long EnvNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

}  // namespace cb::testing
