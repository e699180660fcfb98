#include "FileSizeLimit.h"

#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace tarvo::testing {

void LimitFileSize(std::uint64_t bytes) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) {
    std::perror("getrlimit(RLIMIT_FSIZE)");
    std::abort();
  }
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_cur > limit.rlim_max) limit.rlim_cur = limit.rlim_max;
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
    std::perror("setrlimit(RLIMIT_FSIZE)");
    std::abort();
  }
  ::signal(SIGXFSZ, SIG_IGN);
}

namespace {

// Linked into every test program as an object of its own (never dropped from
// an archive), so the limit holds from before main, whatever the framework.
const bool kLimited = (LimitFileSize(kTestFileSizeLimit), true);

}  // namespace
}  // namespace tarvo::testing
