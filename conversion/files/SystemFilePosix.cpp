/*
 * Turns requests on files into POSIX calls on bare descriptors, and errno into the code that
 * Failure::Io carries. Read, ReadAt and Write make one transfer that may come back short, so going
 * on to the full count is the caller's part; Copy loops by itself. When Copy gives no value,
 * nothing was appended and the same range can still go through Read and Write. Close and Identity
 * report failure by their result instead of throwing.
 */
#include "files/SystemFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/ErrnoResultCode.h"
#include "tarvo/Failure.h"
#include "tarvo/ResultCodes.h"

namespace tarvo::system_file {
namespace {

[[noreturn]] void Throw(int error, const std::string& path) { throw Failure::Io(ResultCodeForErrno(error, path)); }

NativeHandle Open(const std::string& path, int flags) {
  CheckPathFits(path);
  // O_NOCTTY keeps a terminal opened by name from becoming the controlling one. The mode counts
  // only with O_CREAT, and the umask narrows it.
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) Throw(errno, path);
  return fd;
}

struct stat Status(NativeHandle file, const std::string& path) {
  struct stat info {};
  if (::fstat(file, &info) != 0) Throw(errno, path);
  return info;
}

// Whether the open file lives in memory (tmpfs), where the system copies
// faster than a read and a write through a buffer.
bool InMemory(int fd) {
  constexpr unsigned long kTmpfsMagic = 0x01021994;  // TMPFS_MAGIC of <linux/magic.h>
  struct statfs info {};
  return ::fstatfs(fd, &info) == 0 && static_cast<unsigned long>(info.f_type) == kTmpfsMagic;
}

// One request of the system copy at most this large, so that a huge copy
// still returns now and then.
constexpr std::uint64_t kCopyChunk = std::uint64_t{1} << 30;

}  // namespace

NativeHandle OpenForReading(const std::string& path) {
  const int fd = Open(path, O_RDONLY);
  struct stat info {};
  // Opening a folder with O_RDONLY succeeds, so it has to be turned away here.
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    // When fstat failed, `info` is still zeroed and no folder, so errno decides. The code is taken
    // before close can change errno.
    const int code = S_ISDIR(info.st_mode) ? result::kAccessDenied : ResultCodeForErrno(errno, path);
    ::close(fd);
    throw Failure::Io(code);
  }
  return fd;
}

NativeHandle Create(const std::string& path) { return Open(path, O_RDWR | O_CREAT | O_TRUNC); }

std::optional<NativeHandle> CreateNew(const std::string& path, std::optional<std::uint32_t> permissions) {
  CheckPathFits(path);
  // O_EXCL makes the test and the creation one step, and a symbolic link at the name counts as
  // taken, even a dangling one.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return std::nullopt;
    Throw(errno, path);
  }
  // The umask does not touch fchmod: 0664 stays 0664, where open under umask 022 would give 0644.
  if (permissions && ::fchmod(fd, static_cast<mode_t>(*permissions)) != 0) {
    const int code = ResultCodeForErrno(errno, path);
    ::close(fd);
    ::unlink(path.c_str());
    throw Failure::Io(code);
  }
  return fd;
}

std::int64_t Size(NativeHandle file, const std::string& path) {
  return static_cast<std::int64_t>(Status(file, path).st_size);
}

bool Seekable(NativeHandle file, const std::string& path) { return S_ISREG(Status(file, path).st_mode); }

std::size_t Read(NativeHandle file, void* buffer, std::size_t count, const std::string& path) {
  for (;;) {
    const ssize_t got = ::read(file, buffer, count);
    if (got >= 0) return static_cast<std::size_t>(got);
    // EINTR means a signal came before any byte moved, so repeating the call loses nothing.
    if (errno != EINTR) Throw(errno, path);
  }
}

std::size_t ReadAt(NativeHandle file, void* buffer, std::size_t count, std::uint64_t offset, const std::string& path) {
  for (;;) {
    // Leaves the descriptor's position alone, so the next Read goes on where the last one ended.
    const ssize_t got = ::pread(file, buffer, count, static_cast<off_t>(offset));
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) Throw(errno, path);
  }
}

std::size_t Write(NativeHandle file, const void* data, std::size_t count, const std::string& path) {
  for (;;) {
    const ssize_t done = ::write(file, data, count);
    if (done >= 0) return static_cast<std::size_t>(done);
    if (errno != EINTR) Throw(errno, path);
  }
}

bool CopiesFaster(NativeHandle from, NativeHandle to) { return InMemory(to) && InMemory(from); }

std::optional<std::uint64_t> Copy(NativeHandle from, const std::string& fromPath, std::uint64_t offset,
                                  NativeHandle to, const std::string& toPath, std::uint64_t count) {
  auto at = static_cast<off_t>(offset);
  std::uint64_t copied = 0;
  while (copied < count) {
    // The call advances `at` and not the position of `from`; the null offset makes it write at the
    // position of `to` and move it. A count of 2.5 GiB takes at least three requests.
    const ssize_t done =
        ::copy_file_range(from, &at, to, nullptr, static_cast<std::size_t>(std::min(count - copied, kCopyChunk)), 0);
    if (done == 0) break;  // the end of `from`
    if (done < 0) {
      if (errno == EINTR) continue;
      // A system without the copy, or files it cannot copy between: the
      // caller reads and writes, from where the copy stopped.
      if (copied == 0 && (errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP)) {
        return std::nullopt;
      }
      // Once bytes were appended, even the codes above throw, since an empty result promises that
      // none were. A full disk or quota is reported against the target.
      Throw(errno, errno == ENOSPC || errno == EDQUOT ? toPath : fromPath);
    }
    copied += static_cast<std::uint64_t>(done);
  }
  return copied;
}

// After EINTR Linux has already released the descriptor; a second close could hit a file another
// thread just opened.
bool Close(NativeHandle file) { return ::close(file) == 0 || errno == EINTR; }

std::optional<FileIdentity> Identity(NativeHandle file) {
  struct stat info {};
  if (::fstat(file, &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

}  // namespace tarvo::system_file
