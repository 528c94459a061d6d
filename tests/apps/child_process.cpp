/*
 * Forks a child, points its output at files and polls until it ends, then returns the exit code
 * with both texts. Start only launches: the files are complete, and the process reaped, once Wait
 * has returned.
 */
#include "tests/apps/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace cb::testing {

namespace fs = std::filesystem;

std::string FileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Child Start(const char* exe, const std::vector<std::string>& args, const fs::path& folder, bool asNobody) {
  Child c;
  // Counts across all calls in this process, so children sharing a folder get separate files:
  // out1.txt, then out2.txt.
  static int serial = 0;
  const std::string tag = std::to_string(++serial);
  c.out = folder / ("out" + tag + ".txt");
  c.err = folder / ("err" + tag + ".txt");
  c.pid = fork();
  if (c.pid == 0) {
    const int out = open(c.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(c.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    // The group changes first, since after setuid the process would lack the right to change it.
    if (asNobody && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
    std::vector<char*> argv{const_cast<char*>(exe)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe, argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and buffered output copied from
    // the parent.
    _exit(127);
  }
  return c;
}

// Generous: a sanitizer build of a long bot run on a small, busy machine takes tens of seconds.
int Wait(const Child& c) {
  int status = 0;
  for (int i = 0; i < 18000; ++i) {
    // waitpid returns 0 while the child runs; 18000 tries 10 ms apart make 180 s.
    if (waitpid(c.pid, &status, WNOHANG) == c.pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(c.pid, SIGKILL);
  waitpid(c.pid, &status, 0);
  ADD_FAILURE() << "the child did not end within 180 s";
  return -1;
}

Result RunChild(const char* exe, const std::vector<std::string>& args, const fs::path& folder, bool asNobody) {
  const Child c = Start(exe, args, folder, asNobody);
  const int code = Wait(c);
  return {code, FileText(c.out), FileText(c.err)};
}

}  // namespace cb::testing
