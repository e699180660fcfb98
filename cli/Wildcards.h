// Windows: shells there hand a program its arguments as typed, wildcards and
// all, and each program expands them itself. tarvo-bmp-cli does so for its
// FILE arguments, as Windows' own tools do.
#pragma once

#include <string>
#include <vector>

namespace tarvo {

// The files a FILE argument stands for. An argument without "*" or "?" in
// its last part stands for itself. Otherwise that part is a pattern, which
// the file system matches in the argument's folder (ignoring letter case
// where it does); folders are left out, and the files come sorted by name,
// letter case ignored, each behind the folder part as it was typed. A
// pattern that matches no file fails as a missing file does: Failure::Io with
// the system's code (File not found, or Invalid filename when the folder
// itself is missing).
std::vector<std::string> ExpandWildcards(const std::string& argument);

}  // namespace tarvo
