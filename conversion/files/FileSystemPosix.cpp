#include "files/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "files/ErrnoResultCode.h"
#include "tarvo/Failure.h"
#include "tarvo/Paths.h"
#include "tarvo/ResultCodes.h"

namespace tarvo {
namespace {

// As many links as the system itself follows before it gives up (ELOOP).
constexpr int kMaxLinksFollowed = 40;

[[noreturn]] void ThrowForErrno(int error, const std::string& path) {
  throw Failure::Io(ResultCodeForErrno(error, path));
}

// The name a write to `path` lands on: its symbolic links followed one by
// one, also to a target that does not exist yet (which opening the name
// would create).
std::string FollowLinks(std::string path) {
  for (int followed = 0;; ++followed) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    if (followed == kMaxLinksFollowed) ThrowForErrno(ELOOP, path);
    std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) ThrowForErrno(errno, path);
    const std::string link(target.data(), static_cast<std::size_t>(length));
    path = link.front() == '/' ? link : FolderOf(path) + link;
    CheckPathFits(path);
  }
}

}  // namespace

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

OutputTarget InspectOutput(const std::string& path) {
  CheckPathFits(path);
  OutputTarget target;
  target.path = FollowLinks(path);
  struct stat info {};
  if (::stat(target.path.c_str(), &info) != 0) {
    if (errno != ENOENT) ThrowForErrno(errno, target.path);
    return target;
  }
  if (S_ISDIR(info.st_mode)) throw Failure::Io(result::kAccessDenied);
  if (!S_ISREG(info.st_mode)) {
    target.kind = OutputKind::kStream;
    return target;
  }
  // Whether the user may write the file, asked the way writing it would ask
  // (modes, read-only mounts, a running program), without changing it.
  const int fd = ::open(target.path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) ThrowForErrno(errno, target.path);
  ::close(fd);
  target.kind = OutputKind::kReplacesFile;
  target.permissions = info.st_mode & 07777;
  target.size = static_cast<std::uint64_t>(info.st_size);
  return target;
}

// The output is made beside its name and moved over it: the folder must
// take a new file.
void CheckOutputFolder(const std::string& path) {
  std::string folder = FolderOf(path);
  if (folder.empty()) folder = ".";
  if (::access(folder.c_str(), W_OK | X_OK) != 0) ThrowForErrno(errno, path);
}

void MoveOver(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) ThrowForErrno(errno, to);
}

void RemoveQuietly(const std::string& path) noexcept { ::unlink(path.c_str()); }

bool NamesFolder(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// PATH_MAX counts the terminating zero byte.
bool PathFits(std::string_view path) { return path.size() < PATH_MAX; }

}  // namespace tarvo
