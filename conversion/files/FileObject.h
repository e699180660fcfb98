// A file as the conversions use it: bound to a path while closed, opened or
// created, then moved by block reads and writes of one-byte records. Every
// operation that fails throws Failure::Io with its result code (ResultCodes.h),
// so nothing runs on after a failure. The object keeps no buffer of its own.
// Which operation may come when, and what each gives, is decided here for
// every platform; the system's own calls are in files/SystemFile.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "files/FileIdentity.h"
#include "files/SystemFile.h"

namespace tarvo {

class FileObject {
 public:
  explicit FileObject(std::string path);
  ~FileObject();  // releases a handle that an error left open; never throws
  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;

  const std::string& path() const { return path_; }
  bool IsOpen() const { return state_ != State::kClosed; }

  // An existing file, for reading only (sharing with other readers and
  // writers). A path that names a folder is refused as access denied.
  void OpenForReading();
  // A new file, or an existing one emptied, for reading and writing.
  void Create();
  // A file that must not exist yet, for reading and writing, with
  // `permissions` (else the system's default for new files). Returns false,
  // and stays closed, when the name is taken.
  bool CreateNew(std::optional<std::uint32_t> permissions);

  // The file's length in bytes; the file is not read.
  std::int64_t Size();
  // Whether this is a file on a disk, with a size and bytes that can be read
  // at any offset (not a pipe or a terminal).
  bool Seekable();
  // One read request for `count` bytes; returns the bytes actually read,
  // 0 at the end of the file. A short count is no failure.
  std::size_t BlockRead(void* buffer, std::size_t count);
  // The same at `offset` from the start, for a seekable file; the position
  // of BlockRead is not moved.
  std::size_t BlockReadAt(void* buffer, std::size_t count, std::uint64_t offset);
  // Writes all `count` bytes, asking again after a short write, so a full
  // disk ends in its own error rather than a silently short file.
  void BlockWrite(const void* data, std::size_t count);
  // Whether AppendInSystem would copy from `from` into this file, asked
  // before anything is written that would otherwise go out with the first
  // block. Yes where the system copies faster than a read and a write
  // through a buffer: measured so for files in memory (tmpfs), slower on a
  // disk for offsets that are not block-aligned, as both conversions' are.
  bool AppendsInSystemFrom(FileObject& from);
  // Appends up to `count` bytes of `from`, from its `offset`, to what has
  // been written to this file, inside the system; only where
  // AppendsInSystemFrom said yes. Returns the bytes copied, fewer only at
  // the end of `from`; nothing, before a byte is copied, when the system
  // cannot copy between these files after all: the caller reads and writes.
  std::optional<std::uint64_t> AppendInSystem(FileObject& from, std::uint64_t offset, std::uint64_t count);
  // Releases the handle. The object is closed afterwards even when the
  // system refuses (code 1); closing a closed object is code 103.
  void Close();

  // The open file's identity; none for an object bound to the empty path.
  std::optional<FileIdentity> Identity() const;

 private:
  enum class State { kClosed, kReading, kReadWrite };
  void RequireOpen() const;

  std::string path_;
  State state_ = State::kClosed;
  NativeHandle handle_ = kNoHandle;  // none while open on the empty path: no file behind it
};

}  // namespace tarvo
