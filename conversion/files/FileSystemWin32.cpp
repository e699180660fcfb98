#include <windows.h>

#include "tarvo/Failure.h"
#include "files/FileSystem.h"
#include "files/WidePath.h"
#include "files/Win32Error.h"
#include "tarvo/Paths.h"

namespace tarvo {
namespace {

// The longest path the system takes, in UTF-16 units with the terminator
// (where long paths are enabled; shorter ones fail when opened, with the
// system's own code).
constexpr std::size_t kMaxPathUnits = 32768;

// What CreateFileW with CREATE_ALWAYS refuses with code 5 at an existing name.
constexpr DWORD kProtectedAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) ::CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::wstring wide;
  try {
    wide = WidePath(path);
  } catch (const Failure&) {
    return std::nullopt;  // a name no file can have designates no file
  }
  // No access asked, so neither sharing nor permissions stand in the way;
  // backup semantics let it open a folder too.
  const Handle file(::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file.valid() || !::GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// A link at the name is not followed: the finished output replaces the link
// itself (making one takes a privilege most users lack). Windows has no
// permission bits to carry over; the new file takes its folder's inherited
// access rights.
OutputTarget InspectOutput(const std::string& path) {
  OutputTarget target;
  target.path = path;
  const std::wstring wide = WidePath(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) ThrowLastError();
    return target;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || (attributes & kProtectedAttributes) != 0) {
    throw Failure::Io(ERROR_ACCESS_DENIED);
  }
  // Whether the user may write the file, asked the way writing it would ask
  // (access rights, a program holding it without sharing), without changing it.
  const Handle file(::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) ThrowLastError();
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
    target.kind = OutputKind::kStream;
    return target;
  }
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size)) ThrowLastError();
  target.kind = OutputKind::kReplacesFile;
  target.size = static_cast<std::uint64_t>(size.QuadPart);
  return target;
}

// The output is made beside its name and moved over it: the folder must
// exist and take a new file, asked the way making one would ask (its access
// rights), without making one.
void CheckOutputFolder(const std::string& path) {
  std::string folder = FolderOf(path);
  if (folder.empty()) folder = ".";
  const std::wstring wide = WidePath(folder);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  // Making a file in a folder that is not there fails with code 3, however
  // much of the path is missing.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    throw Failure::Io(ERROR_PATH_NOT_FOUND);
  }
  const Handle handle(::CreateFileW(wide.c_str(), FILE_ADD_FILE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.valid()) ThrowLastError();
}

namespace {

// Virus scanners and search indexers open a newly written file for a few
// hundred milliseconds, and replacing it meanwhile fails with one of these
// codes. Such a rename is tried again, with waits growing by a step each
// time, for about two seconds in all (as npm's graceful-fs does on Windows).
constexpr DWORD kRenameWaitStep = 10;            // ms
constexpr ULONGLONG kRenameRetryPeriod = 2000;  // ms

// Whether a rename that failed with `error`, `elapsed` ms after its first
// try, is worth trying again after waiting `wait` ms more.
bool WorthRetryingRename(DWORD error, ULONGLONG elapsed, DWORD wait) {
  const bool mayPass =
      error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
  return mayPass && elapsed + wait <= kRenameRetryPeriod;
}

}  // namespace

void MoveOver(const std::string& from, const std::string& to) {
  const std::wstring wideFrom = WidePath(from);
  const std::wstring wideTo = WidePath(to);
  const ULONGLONG start = ::GetTickCount64();
  for (DWORD wait = kRenameWaitStep;; wait += kRenameWaitStep) {
    if (::MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING)) return;
    const DWORD error = ::GetLastError();
    if (!WorthRetryingRename(error, ::GetTickCount64() - start, wait)) throw Failure::Io(static_cast<int>(error));
    ::Sleep(wait);
  }
}

void RemoveQuietly(const std::string& path) noexcept {
  try {
    ::DeleteFileW(WidePath(path).c_str());
  } catch (...) {
    // a name that cannot be converted was never created
  }
}

bool NamesFolder(const std::string& path) {
  try {
    const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
    return !path.empty() && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  } catch (const Failure&) {
    return false;  // a name no file can have names no folder
  }
}

bool PathFits(std::string_view path) {
  try {
    return WidePath(path).size() < kMaxPathUnits;
  } catch (const Failure&) {
    return false;
  }
}

}  // namespace tarvo
