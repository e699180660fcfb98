// What the file object is on every platform; FileObjectPosix.cpp and
// FileObjectWin32.cpp hold the system calls.
#include "files/FileObject.h"

#include <utility>

#include "tarvo/Failure.h"
#include "tarvo/ResultCodes.h"

namespace tarvo {

FileObject::FileObject(std::string path) : path_(std::move(path)) {}

// A closed object is code 103; one open on the empty path has no file
// behind it, which every request meets as an invalid handle (6).
void FileObject::RequireOpen() const {
  if (state_ == State::kClosed) throw Failure::Io(result::kNotOpen);
  if (handle_ == kNoHandle) throw Failure::Io(result::kInvalidHandle);
}

}  // namespace tarvo
