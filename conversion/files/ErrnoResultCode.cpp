/*
 * Maps the errno of a failed call to a result code by a fixed table, looking at the disk again
 * only for ENOENT, and turns away beforehand paths that the system would cut short or find too
 * long.
 */
#include "files/ErrnoResultCode.h"

#include <sys/stat.h>

#include <cerrno>

#include "tarvo/Failure.h"
#include "tarvo/Paths.h"
#include "tarvo/ResultCodes.h"

namespace tarvo {
namespace {

bool FolderExists(const std::string& path) {
  std::string folder = FolderOf(path);
  if (folder.empty()) folder.push_back('.');  // a bare name lies in the current directory
  struct stat info {};
  // Links are followed, so a link to a folder counts; a stat that fails for whatever reason counts
  // as no folder.
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int ResultCodeForErrno(int error, const std::string& path) {
  switch (error) {
    case ENOENT: return FolderExists(path) ? result::kFileNotFound : result::kPathNotFound;
    case ENOTDIR: return result::kPathNotFound;
    case EMFILE:
    case ENFILE: return result::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return result::kAccessDenied;
    case EBADF: return result::kInvalidHandle;
    case ETXTBSY: return result::kSharingViolation;
    case ENOSPC:
    case EDQUOT: return result::kDiskFull;
    case EINVAL:
    case EILSEQ: return result::kInvalidName;
    case ENAMETOOLONG: return result::kNameTooLong;
    // The errno stays recoverable: EIO, 5 on Linux, becomes the base plus 5.
    default: return result::kUnmappedErrnoBase + error;
  }
}

void CheckPathFits(const std::string& path) {
  // A zero byte would make the system open a shorter, different name.
  if (path.find('\0') != std::string::npos) throw Failure::Io(result::kInvalidName);
  if (!PathFits(path)) throw Failure::Io(result::kNameTooLong);
}

}  // namespace tarvo
