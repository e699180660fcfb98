#pragma once

#include <cstdint>

namespace tarvo {

// Which file an open object or a name designates, whatever path spelt it:
// device and inode on POSIX, volume serial number and file index on Windows.
struct FileIdentity {
  std::uint64_t volume;
  std::uint64_t index;
  bool operator==(const FileIdentity&) const = default;
};

}  // namespace tarvo
