#include <windows.h>

#include <algorithm>
#include <utility>

#include "tarvo/Failure.h"
#include "files/FileObject.h"
#include "tarvo/ResultCodes.h"
#include "files/WidePath.h"
#include "files/Win32Error.h"

namespace tarvo {
namespace {

// ReadFile and WriteFile count in 32 bits; a larger request is moved in parts.
constexpr std::size_t kMaxRequest = 0x7FFFF000;

// The input is only read, so others may read and write it meanwhile; an
// output shares the same way.
constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

HANDLE OpenHandle(const std::string& path, DWORD access, DWORD disposition) {
  const std::wstring wide = WidePath(path);
  return ::CreateFileW(wide.c_str(), access, kShareReadWrite, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

FileObject::~FileObject() {
  if (handle_ != kNoHandle) ::CloseHandle(handle_);
}

void FileObject::OpenForReading() {
  if (path_.empty()) {  // names no file: every later request fails with code 6
    state_ = State::kReading;
    return;
  }
  // A folder cannot be opened this way: the system refuses it with code 5.
  const HANDLE handle = OpenHandle(path_, GENERIC_READ, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastError();
  handle_ = handle;
  state_ = State::kReading;
}

void FileObject::Create() {
  const HANDLE handle = OpenHandle(path_, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastError();
  handle_ = handle;
  state_ = State::kReadWrite;
}

// Windows has no permission bits to carry over (InspectOutput gives none): a
// new file takes its folder's inherited access rights, as any new file does.
bool FileObject::CreateNew(std::optional<std::uint32_t> /*permissions*/) {
  const HANDLE handle = OpenHandle(path_, GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
  if (handle == INVALID_HANDLE_VALUE) {
    if (::GetLastError() == ERROR_FILE_EXISTS) return false;
    ThrowLastError();
  }
  handle_ = handle;
  state_ = State::kReadWrite;
  return true;
}

std::int64_t FileObject::Size() {
  RequireOpen();
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(handle_, &size)) ThrowLastError();
  return size.QuadPart;
}

std::size_t FileObject::BlockRead(void* buffer, std::size_t count) {
  RequireOpen();
  DWORD got = 0;
  if (!::ReadFile(handle_, buffer, static_cast<DWORD>(std::min(count, kMaxRequest)), &got, nullptr)) {
    // A pipe whose writer has gone has simply ended.
    if (::GetLastError() == ERROR_BROKEN_PIPE || ::GetLastError() == ERROR_HANDLE_EOF) return 0;
    ThrowLastError();
  }
  return got;
}

std::size_t FileObject::BlockReadAt(void* buffer, std::size_t count, std::uint64_t offset) {
  RequireOpen();
  // A read at an offset moves a synchronous handle's position: put it back.
  LARGE_INTEGER position{};
  if (!::SetFilePointerEx(handle_, LARGE_INTEGER{}, &position, FILE_CURRENT)) ThrowLastError();
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  const BOOL read = ::ReadFile(handle_, buffer, static_cast<DWORD>(std::min(count, kMaxRequest)), &got, &at);
  const DWORD error = read ? ERROR_SUCCESS : ::GetLastError();
  if (!::SetFilePointerEx(handle_, position, nullptr, FILE_BEGIN)) ThrowLastError();
  if (!read) {
    if (error == ERROR_HANDLE_EOF) return 0;  // at or past the end
    throw Failure::Io(static_cast<int>(error));
  }
  return got;
}

bool FileObject::Seekable() {
  RequireOpen();
  return ::GetFileType(handle_) == FILE_TYPE_DISK;
}

void FileObject::BlockWrite(const void* data, std::size_t count) {
  RequireOpen();
  if (state_ != State::kReadWrite) throw Failure::Io(result::kNotOpen);
  const char* next = static_cast<const char*>(data);
  std::size_t left = count;
  do {
    DWORD done = 0;
    if (!::WriteFile(handle_, next, static_cast<DWORD>(std::min(left, kMaxRequest)), &done, nullptr)) {
      ThrowLastError();
    }
    // A file that takes no byte of a non-empty write has no room.
    if (done == 0 && left > 0) throw Failure::Io(result::kDiskFull);
    next += done;
    left -= done;
  } while (left > 0);
}

// Windows has no copy between open handles at an offset that beats a read
// and a write through the block buffer: the caller reads and writes.
bool FileObject::AppendsInSystemFrom(FileObject& from) {
  RequireOpen();
  from.RequireOpen();
  return false;
}

std::optional<std::uint64_t> FileObject::AppendInSystem(FileObject&, std::uint64_t, std::uint64_t) {
  return std::nullopt;
}

void FileObject::Close() {
  if (state_ == State::kClosed) throw Failure::Io(result::kNotOpen);
  state_ = State::kClosed;
  if (handle_ == kNoHandle) return;  // the empty path holds no handle
  if (!::CloseHandle(std::exchange(handle_, kNoHandle))) throw Failure::Io(result::kCloseRefused);
}

std::optional<FileIdentity> FileObject::Identity() const {
  BY_HANDLE_FILE_INFORMATION info{};
  if (handle_ == kNoHandle || !::GetFileInformationByHandle(handle_, &info)) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

}  // namespace tarvo
