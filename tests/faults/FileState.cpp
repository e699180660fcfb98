/*
 * Renders the state of a path as one line of text, so that two calls can be compared as strings to
 * see whether the file changed. Metadata comes from lstat, so a symbolic link is described itself
 * and not followed. Links and other non-regular files return early; only regular files are opened
 * and fed through a single running hash.
 */
#include "FileState.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <sstream>
#include <vector>

namespace tarvo::faults {
namespace {

// Files up to this size are hashed whole; of larger ones (sparse files of
// several GiB) the first and last MiB are, beside their allocated size.
constexpr std::uint64_t kHashedWhole = 64u << 20;
constexpr std::uint64_t kHashedEnds = 1u << 20;

// FNV-1a, 64 bits: enough to tell a changed byte from an unchanged file.
class Fnv1a {
 public:
  void Add(const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      hash_ = (hash_ ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3ull;
    }
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// Adds count bytes starting at from to hash, in chunks of at most 64 KiB: 100000 bytes take a read
// of 65536 and one of 34464, if none comes back short.
bool HashRange(int fd, std::uint64_t from, std::uint64_t count, Fnv1a& hash) {
  std::vector<char> buffer(1 << 16);
  while (count > 0) {
    const std::size_t want = count < buffer.size() ? static_cast<std::size_t>(count) : buffer.size();
    const ssize_t got = ::pread(fd, buffer.data(), want, static_cast<off_t>(from));
    // Zero means the file ended before count bytes, for instance because it shrank after lstat;
    // without this exit the loop would never finish.
    if (got <= 0) return false;
    hash.Add(buffer.data(), static_cast<std::size_t>(got));
    from += static_cast<std::uint64_t>(got);
    count -= static_cast<std::uint64_t>(got);
  }
  return true;
}

}  // namespace

std::string FileState(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return "absent";
  std::ostringstream state;
  state << "inode " << info.st_ino << ", mode " << std::oct << (info.st_mode & 07777) << std::dec;
  if (S_ISLNK(info.st_mode)) {
    std::string target(4096, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    // readlink writes no terminator, so its result sets the length.
    target.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    state << ", link to '" << target << "'";
    return state.str();
  }
  if (!S_ISREG(info.st_mode)) {
    state << ", not a regular file";
    return state.str();
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  state << ", " << size << " bytes, modified " << info.st_mtim.tv_sec << "." << info.st_mtim.tv_nsec;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  Fnv1a hash;
  bool read = fd >= 0;
  if (size <= kHashedWhole) {
    read = read && HashRange(fd, 0, size, hash);
  } else {
    // Size exceeds 64 MiB here, so the subtraction cannot wrap and the two ranges never overlap.
    read = read && HashRange(fd, 0, kHashedEnds, hash) && HashRange(fd, size - kHashedEnds, kHashedEnds, hash);
    state << ", " << info.st_blocks << " blocks allocated";
  }
  if (fd >= 0) ::close(fd);
  if (read) {
    state << ", hash " << std::hex << hash.value();
  } else {
    state << ", unreadable";
  }
  return state.str();
}

}  // namespace tarvo::faults
