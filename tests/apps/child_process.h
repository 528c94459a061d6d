#pragma once
// Runs the executables as a player, a script or a test bot would: a child process with its
// stdout and stderr in files, waited for with a time limit.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace cb::testing {

std::string FileText(const std::filesystem::path& p);

struct Child {
  pid_t pid = -1;
  std::filesystem::path out, err;
};

// Starts `exe args...` with stdout and stderr in files under `folder`; as "nobody" when
// asked and running as root (so that folder permissions bite).
Child Start(const char* exe, const std::vector<std::string>& args, const std::filesystem::path& folder,
            bool asNobody = false);

// The exit status, or -1000 - signal when it died of a signal; kills it after 60 s.
int Wait(const Child& c);

struct Result {
  int exitCode;
  std::string out, err;
};

Result RunChild(const char* exe, const std::vector<std::string>& args, const std::filesystem::path& folder,
                bool asNobody = false);

}  // namespace cb::testing
