#pragma once

#include <string>

namespace tarvo {

// The result code for a failed POSIX call on `path`, in the Windows
// numbering (ENOENT splits into "file" and "path" not found).
int ResultCodeForErrno(int error, const std::string& path);

// Refuses, with its result code, a path the system could not be handed
// whole, before any file is touched.
void CheckPathFits(const std::string& path);

}  // namespace tarvo
