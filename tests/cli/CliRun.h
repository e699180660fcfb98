// Runs the real tarvo-bmp-cli (TARVO_CLI_PATH) as a user would, and gives
// back what it printed and how it ended.
#pragma once

#include <string>
#include <vector>

namespace tarvo::testing {

struct CliResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

struct CliLaunch {
  int openFileLimit = 0;  // POSIX: RLIMIT_NOFILE of the run; 0 leaves it as it is
};

// Runs the command line in `folder` with `args`, stdout and stderr to files.
CliResult RunCli(const std::string& folder, const std::vector<std::string>& args, const CliLaunch& launch = {});

}  // namespace tarvo::testing
