// Runs the real tarvo-bmp-cli (TARVO_CLI_PATH) as a user would, and gives
// back what it printed and how it ended.
#pragma once

#include <string>
#include <vector>

namespace tarvo::testing {

// The exit code of a run that could not be staged (CliResult::err says why).
inline constexpr int kNotStaged = -2;

struct CliResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

struct CliLaunch {
  int openFileLimit = 0;  // POSIX: RLIMIT_NOFILE of the run; 0 leaves it as it is
  // POSIX: as the user nobody when run as root, so that file modes count;
  // Windows has no such user to become.
  bool unprivileged = false;
};

// Runs the command line in `folder` with `args`, stdout and stderr to files.
CliResult RunCli(const std::string& folder, const std::vector<std::string>& args, const CliLaunch& launch = {});

}  // namespace tarvo::testing
