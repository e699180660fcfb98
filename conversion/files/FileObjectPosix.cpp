/*
 * Carries out the file object's operations on a POSIX descriptor. An open sets handle_ and state_
 * only once it has fully succeeded, and the requests that follow pass RequireOpen before touching
 * the descriptor. BlockRead, BlockWrite and the output side of AppendInSystem move the
 * descriptor's own position, while BlockReadAt and the copy's input side carry an offset of their
 * own. Reads, writes and copies interrupted by a signal are asked again; other errors become
 * result codes.
 */
#include "files/FileObject.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "files/ErrnoResultCode.h"
#include "tarvo/Failure.h"
#include "tarvo/ResultCodes.h"

namespace tarvo {

FileObject::~FileObject() {
  if (handle_ != kNoHandle) ::close(handle_);
}

void FileObject::OpenForReading() {
  if (path_.empty()) {  // names no file: every later request fails with code 6
    state_ = State::kReading;
    return;
  }
  CheckPathFits(path_);
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw Failure::Io(ResultCodeForErrno(errno, path_));
  struct stat info {};
  // A read-only open of a folder succeeds on POSIX, so the folder has to be caught here. Because
  // info starts zeroed, a failed fstat does not look like a folder and its errno decides the code,
  // taken before close can overwrite it.
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    const int code = S_ISDIR(info.st_mode) ? result::kAccessDenied : ResultCodeForErrno(errno, path_);
    ::close(fd);
    throw Failure::Io(code);
  }
  handle_ = fd;
  state_ = State::kReading;
}

void FileObject::Create() {
  CheckPathFits(path_);
  // O_TRUNC empties an existing file at once, before the first write.
  const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) throw Failure::Io(ResultCodeForErrno(errno, path_));
  handle_ = fd;
  state_ = State::kReadWrite;
}

bool FileObject::CreateNew(std::optional<std::uint32_t> permissions) {
  CheckPathFits(path_);
  // O_EXCL makes the test for the name and the creation one step, so two programs cannot both get
  // the file.
  const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    throw Failure::Io(ResultCodeForErrno(errno, path_));
  }
  // The mode given to open is cut down by the umask, so exact permissions need fchmod. If that
  // fails, the file just created is removed again and the name is left free.
  if (permissions && ::fchmod(fd, static_cast<mode_t>(*permissions)) != 0) {
    const int code = ResultCodeForErrno(errno, path_);
    ::close(fd);
    ::unlink(path_.c_str());
    throw Failure::Io(code);
  }
  handle_ = fd;
  state_ = State::kReadWrite;
  return true;
}

std::int64_t FileObject::Size() {
  RequireOpen();
  struct stat info {};
  if (::fstat(handle_, &info) != 0) throw Failure::Io(ResultCodeForErrno(errno, path_));
  return static_cast<std::int64_t>(info.st_size);
}

std::size_t FileObject::BlockRead(void* buffer, std::size_t count) {
  RequireOpen();
  for (;;) {
    const ssize_t got = ::read(handle_, buffer, count);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw Failure::Io(ResultCodeForErrno(errno, path_));
  }
}

std::size_t FileObject::BlockReadAt(void* buffer, std::size_t count, std::uint64_t offset) {
  RequireOpen();
  for (;;) {
    // pread leaves the descriptor's position alone, so calls may be mixed with BlockRead.
    const ssize_t got = ::pread(handle_, buffer, count, static_cast<off_t>(offset));
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw Failure::Io(ResultCodeForErrno(errno, path_));
  }
}

bool FileObject::Seekable() {
  RequireOpen();
  struct stat info {};
  if (::fstat(handle_, &info) != 0) throw Failure::Io(ResultCodeForErrno(errno, path_));
  return S_ISREG(info.st_mode);
}

void FileObject::BlockWrite(const void* data, std::size_t count) {
  RequireOpen();
  if (state_ != State::kReadWrite) throw Failure::Io(result::kNotOpen);
  const char* next = static_cast<const char*>(data);
  std::size_t left = count;
  // If 10 bytes are asked for and 6 are taken, next moves on by 6 and the remaining 4 are asked
  // for again. A count of 0 still makes one request, and its result of 0 is not taken for a full
  // disk.
  do {
    const ssize_t done = ::write(handle_, next, left);
    if (done < 0) {
      if (errno == EINTR) continue;
      throw Failure::Io(ResultCodeForErrno(errno, path_));
    }
    // A regular file that takes no byte of a non-empty write has no room.
    if (done == 0 && left > 0) throw Failure::Io(result::kDiskFull);
    next += done;
    left -= static_cast<std::size_t>(done);
  } while (left > 0);
}

namespace {

// Whether the open file lives in memory (tmpfs), where the system copies
// faster than a read and a write through a buffer.
bool InMemory(int fd) {
  constexpr unsigned long kTmpfsMagic = 0x01021994;  // TMPFS_MAGIC of <linux/magic.h>
  struct statfs info {};
  // A file system that cannot be queried counts as not in memory, which leads to ordinary reads
  // and writes.
  return ::fstatfs(fd, &info) == 0 && static_cast<unsigned long>(info.f_type) == kTmpfsMagic;
}

// One request of the system copy at most this large, so that a huge copy
// still returns now and then.
constexpr std::uint64_t kSystemCopyChunk = std::uint64_t{1} << 30;

}  // namespace

bool FileObject::AppendsInSystemFrom(FileObject& from) {
  RequireOpen();
  from.RequireOpen();
  return InMemory(handle_) && InMemory(from.handle_);
}

std::optional<std::uint64_t> FileObject::AppendInSystem(FileObject& from, std::uint64_t offset,
                                                        std::uint64_t count) {
  RequireOpen();
  from.RequireOpen();
  if (state_ != State::kReadWrite) throw Failure::Io(result::kNotOpen);
  auto at = static_cast<off_t>(offset);
  std::uint64_t copied = 0;
  while (copied < count) {
    // The system advances `at` itself, and the null output offset makes it write at this file's
    // current position, behind earlier BlockWrite data. A count of 2.5 GiB goes out as requests of
    // 1, 1 and 0.5 GiB if each is met in full.
    const ssize_t done = ::copy_file_range(from.handle_, &at, handle_, nullptr,
                                           static_cast<std::size_t>(std::min(count - copied, kSystemCopyChunk)), 0);
    if (done == 0) break;  // the end of `from`
    if (done < 0) {
      if (errno == EINTR) continue;
      // A system without the copy, or files it cannot copy between: the
      // caller reads and writes, from where the copy stopped.
      if (copied == 0 && (errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP)) {
        // Returned only while nothing has been copied, so the caller can start from `offset`
        // without doubling bytes; later the same errors throw.
        return std::nullopt;
      }
      throw Failure::Io(ResultCodeForErrno(errno, errno == ENOSPC || errno == EDQUOT ? path_ : from.path_));
    }
    copied += static_cast<std::uint64_t>(done);
  }
  return copied;
}

void FileObject::Close() {
  if (state_ == State::kClosed) throw Failure::Io(result::kNotOpen);
  state_ = State::kClosed;
  if (handle_ == kNoHandle) return;  // the empty path holds no handle
  // Clearing handle_ first keeps the destructor from closing the number again, when it may already
  // belong to another file. For the same reason an interrupted close is not repeated: Linux has
  // released the descriptor by then.
  const int fd = std::exchange(handle_, kNoHandle);
  if (::close(fd) != 0 && errno != EINTR) throw Failure::Io(result::kCloseRefused);
}

std::optional<FileIdentity> FileObject::Identity() const {
  struct stat info {};
  if (handle_ == kNoHandle || ::fstat(handle_, &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

}  // namespace tarvo
