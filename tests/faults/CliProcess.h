// The real tarvo-bmp-cli, started in a sandbox under the conditions of one
// fault case: as an unprivileged user, with few file descriptors.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "Sandbox.h"

namespace tarvo::faults {

struct Launch {
  std::vector<std::string> args;
  std::string folder = ".";   // current directory, inside the sandbox
  bool unprivileged = false;  // as nobody (this process stays who it is when not root)
  int openFileLimit = 0;      // RLIMIT_NOFILE of the run; 0 leaves it as it is
};

struct Outcome {
  int exitCode = -1;  // -1: it did not exit by itself
  std::string out;
  std::string err;
  std::string ending;  // how it ended, for failure messages: "exit 1", "signal 25" ...
};

// A conversion gone astray (a copy reading its own output grows without
// end) must fail its case, not fill the disk or hang the suite: no run may
// write more than this to a file (pipes are not files), or run longer.
inline constexpr long long kLargestFileWritten = 64ll << 20;
inline constexpr int kLongestRunSeconds = 300;

class CliProcess {
 public:
  CliProcess(const Sandbox& sandbox, const Launch& launch);
  ~CliProcess();  // kills and reaps a process nobody waited for
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Whether it has ended; it stays unreaped, so pid() still names it.
  bool HasEnded() const;
  // Its peak resident memory so far (VmHWM), in KiB; 0 once it has ended.
  long PeakMemoryKiB() const;
  // Waits for it to end; one still running after kLongestRun is killed.
  Outcome Wait();

 private:
  std::string streams_;  // folder of the files that take stdout and stderr
  pid_t pid_ = -1;
  bool reaped_ = false;
};

}  // namespace tarvo::faults
