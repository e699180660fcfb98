// The file-size limit every test program runs under: a test gone astray (a
// conversion that reads its own growing output) fails within seconds with
// EFBIG instead of filling the disk.
#pragma once

#include <cstdint>

namespace tarvo::testing {

// Far above what any test writes (a few MiB), far below a full disk.
inline constexpr std::uint64_t kTestFileSizeLimit = 256u << 20;

// Makes `bytes` this process's soft RLIMIT_FSIZE (the hard limit stays, so a
// program may raise it again for itself) and ignores SIGXFSZ, so a write past
// the limit fails with EFBIG rather than killing the test program. Programs
// this one starts inherit both.
void LimitFileSize(std::uint64_t bytes);

}  // namespace tarvo::testing
