#include "files/SystemFile.h"

#include <windows.h>

#include <algorithm>

#include "files/WidePath.h"
#include "files/Win32Error.h"
#include "tarvo/Failure.h"

namespace tarvo::system_file {
namespace {

// ReadFile and WriteFile count in 32 bits; a larger request is moved in parts.
constexpr std::size_t kMaxRequest = 0x7FFFF000;

// The input is only read, so others may read and write it meanwhile; an
// output shares the same way.
constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

NativeHandle Open(const std::string& path, DWORD access, DWORD disposition) {
  const std::wstring wide = WidePath(path);
  const HANDLE handle =
      ::CreateFileW(wide.c_str(), access, kShareReadWrite, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastError();
  return handle;
}

DWORD RequestSize(std::size_t count) { return static_cast<DWORD>(std::min(count, kMaxRequest)); }

}  // namespace

// A folder cannot be opened this way: the system refuses it with code 5.
NativeHandle OpenForReading(const std::string& path) { return Open(path, GENERIC_READ, OPEN_EXISTING); }

NativeHandle Create(const std::string& path) { return Open(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS); }

// Windows has no permission bits to carry over (InspectOutput gives none): a
// new file takes its folder's inherited access rights, as any new file does.
std::optional<NativeHandle> CreateNew(const std::string& path, std::optional<std::uint32_t> /*permissions*/) {
  const std::wstring wide = WidePath(path);
  const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, kShareReadWrite, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) return handle;
  if (::GetLastError() == ERROR_FILE_EXISTS) return std::nullopt;
  ThrowLastError();
}

std::int64_t Size(NativeHandle file, const std::string& /*path*/) {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file, &size)) ThrowLastError();
  return size.QuadPart;
}

bool Seekable(NativeHandle file, const std::string& /*path*/) { return ::GetFileType(file) == FILE_TYPE_DISK; }

std::size_t Read(NativeHandle file, void* buffer, std::size_t count, const std::string& /*path*/) {
  DWORD got = 0;
  if (!::ReadFile(file, buffer, RequestSize(count), &got, nullptr)) {
    // A pipe whose writer has gone has simply ended.
    if (::GetLastError() == ERROR_BROKEN_PIPE || ::GetLastError() == ERROR_HANDLE_EOF) return 0;
    ThrowLastError();
  }
  return got;
}

std::size_t ReadAt(NativeHandle file, void* buffer, std::size_t count, std::uint64_t offset,
                   const std::string& /*path*/) {
  // A read at an offset moves a synchronous handle's position: put it back.
  LARGE_INTEGER position{};
  if (!::SetFilePointerEx(file, LARGE_INTEGER{}, &position, FILE_CURRENT)) ThrowLastError();
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  const BOOL read = ::ReadFile(file, buffer, RequestSize(count), &got, &at);
  const DWORD error = read ? ERROR_SUCCESS : ::GetLastError();
  if (!::SetFilePointerEx(file, position, nullptr, FILE_BEGIN)) ThrowLastError();
  if (!read) {
    if (error == ERROR_HANDLE_EOF) return 0;  // at or past the end
    throw Failure::Io(static_cast<int>(error));
  }
  return got;
}

std::size_t Write(NativeHandle file, const void* data, std::size_t count, const std::string& /*path*/) {
  DWORD done = 0;
  if (!::WriteFile(file, data, RequestSize(count), &done, nullptr)) ThrowLastError();
  return done;
}

// Windows has no copy between open handles at an offset that beats a read
// and a write through the block buffer: the caller reads and writes.
bool CopiesFaster(NativeHandle, NativeHandle) { return false; }

std::optional<std::uint64_t> Copy(NativeHandle, const std::string&, std::uint64_t, NativeHandle, const std::string&,
                                  std::uint64_t) {
  return std::nullopt;
}

bool Close(NativeHandle file) { return ::CloseHandle(file) != 0; }

std::optional<FileIdentity> Identity(NativeHandle file) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file, &info)) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

}  // namespace tarvo::system_file
