// What the file object is on every platform; FileObjectPosix.cpp and
// FileObjectWin32.cpp hold the system calls.
#include "FileObject.h"

#include <utility>

#include "Errors.h"
#include "ResultCodes.h"

namespace tarvo {

FileObject::FileObject(std::string path) : path_(std::move(path)) {}

// A closed object is code 103; one open on the empty path has no file
// behind it, which every request meets as an invalid handle (6).
void FileObject::RequireOpen() const {
  if (state_ == State::kClosed) throw IoError(result::kNotOpen);
  if (handle_ == kNoHandle) throw IoError(result::kInvalidHandle);
}

}  // namespace tarvo
