// What the file object is on every platform: when each operation may come,
// what the empty path does, writes that go on until done. The system's own
// calls are in SystemFilePosix.cpp and SystemFileWin32.cpp.
#include "files/FileObject.h"

#include <utility>

#include "tarvo/Failure.h"
#include "tarvo/ResultCodes.h"

namespace tarvo {

FileObject::FileObject(std::string path) : path_(std::move(path)) {}

FileObject::~FileObject() {
  if (handle_ != kNoHandle) system_file::Close(handle_);
}

// A closed object is code 103; one open on the empty path has no file
// behind it, which every request meets as an invalid handle (6).
void FileObject::RequireOpen() const {
  if (state_ == State::kClosed) throw Failure::Io(result::kNotOpen);
  if (handle_ == kNoHandle) throw Failure::Io(result::kInvalidHandle);
}

void FileObject::OpenForReading() {
  // The empty path names no file, yet opens: every later request fails.
  if (!path_.empty()) handle_ = system_file::OpenForReading(path_);
  state_ = State::kReading;
}

void FileObject::Create() {
  handle_ = system_file::Create(path_);
  state_ = State::kReadWrite;
}

bool FileObject::CreateNew(std::optional<std::uint32_t> permissions) {
  const std::optional<NativeHandle> handle = system_file::CreateNew(path_, permissions);
  if (!handle) return false;
  handle_ = *handle;
  state_ = State::kReadWrite;
  return true;
}

std::int64_t FileObject::Size() {
  RequireOpen();
  return system_file::Size(handle_, path_);
}

bool FileObject::Seekable() {
  RequireOpen();
  return system_file::Seekable(handle_, path_);
}

std::size_t FileObject::BlockRead(void* buffer, std::size_t count) {
  RequireOpen();
  return system_file::Read(handle_, buffer, count, path_);
}

std::size_t FileObject::BlockReadAt(void* buffer, std::size_t count, std::uint64_t offset) {
  RequireOpen();
  return system_file::ReadAt(handle_, buffer, count, offset, path_);
}

void FileObject::BlockWrite(const void* data, std::size_t count) {
  RequireOpen();
  if (state_ != State::kReadWrite) throw Failure::Io(result::kNotOpen);
  const char* next = static_cast<const char*>(data);
  for (std::size_t left = count; left > 0;) {
    const std::size_t done = system_file::Write(handle_, next, left, path_);
    // A file that takes no byte of a non-empty write has no room.
    if (done == 0) throw Failure::Io(result::kDiskFull);
    next += done;
    left -= done;
  }
}

bool FileObject::AppendsInSystemFrom(FileObject& from) {
  RequireOpen();
  from.RequireOpen();
  return system_file::CopiesFaster(from.handle_, handle_);
}

std::optional<std::uint64_t> FileObject::AppendInSystem(FileObject& from, std::uint64_t offset,
                                                        std::uint64_t count) {
  RequireOpen();
  from.RequireOpen();
  if (state_ != State::kReadWrite) throw Failure::Io(result::kNotOpen);
  return system_file::Copy(from.handle_, from.path_, offset, handle_, path_, count);
}

void FileObject::Close() {
  if (state_ == State::kClosed) throw Failure::Io(result::kNotOpen);
  state_ = State::kClosed;
  if (handle_ == kNoHandle) return;  // the empty path holds no handle
  if (!system_file::Close(std::exchange(handle_, kNoHandle))) throw Failure::Io(result::kCloseRefused);
}

std::optional<FileIdentity> FileObject::Identity() const {
  if (handle_ == kNoHandle) return std::nullopt;
  return system_file::Identity(handle_);
}

}  // namespace tarvo
