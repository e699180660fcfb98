// The platform-neutral part of tarvo/Paths.h; the platform's file system
// files hold the rest.
#include "tarvo/Paths.h"

#include "files/PathDelimiters.h"

namespace tarvo {
namespace {

#ifdef _WIN32
// "C:" in front: a drive, whose own current folder a path without a
// delimiter after it is relative to.
bool HasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z');
}

bool SameDrive(std::string_view a, std::string_view b) { return (a[0] | 0x20) == (b[0] | 0x20); }
#endif

}  // namespace

std::string FolderOf(std::string_view path) {
  const std::size_t delimiter = path.find_last_of(kPathDelimiters);
  return std::string(delimiter == std::string_view::npos ? std::string_view() : path.substr(0, delimiter + 1));
}

std::string ResolvePath(std::string_view folder, std::string_view path) {
  if (path.empty() || folder.empty()) return std::string(path);
  std::string base(folder);
  if (!IsPathDelimiter(base.back())) base += kFolderSeparator;
#ifdef _WIN32
  if (IsPathDelimiter(path[0])) {
    // From the root of the folder's drive; "\\server\share" stands alone.
    const bool unc = path.size() >= 2 && IsPathDelimiter(path[1]);
    return unc || !HasDrive(folder) ? std::string(path) : std::string(folder.substr(0, 2)) + std::string(path);
  }
  if (HasDrive(path)) {
    if (path.size() > 2 && IsPathDelimiter(path[2])) return std::string(path);  // "C:\x"
    // "C:x": in the folder when it is on that drive; else the drive's own folder.
    return HasDrive(folder) && SameDrive(folder, path) ? base + std::string(path.substr(2)) : std::string(path);
  }
#else
  if (path[0] == '/') return std::string(path);
#endif
  return base + std::string(path);
}

}  // namespace tarvo
