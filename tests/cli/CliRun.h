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

// Runs the command line in `folder` with `args`, stdout and stderr to files.
// `unprivileged`: on POSIX, as the user nobody when run as root (so that
// file modes count); Windows has no such user to become.
CliResult RunCli(const std::string& folder, const std::vector<std::string>& args, bool unprivileged = false);

}  // namespace tarvo::testing
