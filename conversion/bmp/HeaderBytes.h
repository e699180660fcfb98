#pragma once

#include <string>

#include "files/FileObject.h"

namespace tarvo {

// Reads from the start of `input` as many bytes as its header takes
// (BmpHeaderBytesNeeded), fewer when the file ends sooner, so that a pipe
// is read no further than the header.
std::string ReadHeaderBytes(FileObject& input);

}  // namespace tarvo
