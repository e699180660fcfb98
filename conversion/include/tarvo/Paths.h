// Paths as a front end needs them to keep a folder of its own: outputs go
// there, and relative paths are found there. Paths are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// `path` as found from `folder`: unchanged when it is empty (names no file)
// or absolute; otherwise under `folder`, as the system would find it were
// `folder` the current directory.
std::string ResolvePath(std::string_view folder, std::string_view path);

// The folder part of `path`, with its last delimiter ("" for a bare name).
std::string FolderOf(std::string_view path);

// Whether `path` names an existing folder.
bool NamesFolder(const std::string& path);

// Whether the system takes `path` whole: within its longest path.
bool PathFits(std::string_view path);

}  // namespace tarvo
