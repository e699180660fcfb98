// The file-size limit every test program runs under: a test gone astray (a
// conversion that reads its own growing output) fails within seconds with
// EFBIG instead of filling the disk.
#pragma once

#include <cstdint>

namespace tarvo::testing {

// Above the largest file a test writes (3 MB) with room to spare, yet
// reached within seconds by a copy that reads its own output back, which may
// grow it by as little as 54 bytes a read and write.
inline constexpr std::uint64_t kTestFileSizeLimit = 8u << 20;

// Makes `bytes` this process's soft RLIMIT_FSIZE (the hard limit stays, so a
// program may raise it again for itself) and ignores SIGXFSZ, so a write past
// the limit fails with EFBIG rather than killing the test program. Programs
// this one starts inherit both.
void LimitFileSize(std::uint64_t bytes);

}  // namespace tarvo::testing
