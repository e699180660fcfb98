// The characters that end a folder name in a path, per platform. Paths are
// UTF-8, in which none of them occurs inside a multi-byte character.
#pragma once

#include <string_view>

namespace tarvo {

#ifdef _WIN32
// Windows takes "\" and "/" between folders, and ":" after a drive letter
// ("C:a.bin" is a.bin in drive C's current folder).
inline constexpr std::string_view kPathDelimiters = "\\/:";
inline constexpr char kFolderSeparator = '\\';  // what joins a folder and a name
#else
inline constexpr std::string_view kPathDelimiters = "/";
inline constexpr char kFolderSeparator = '/';
#endif

inline constexpr bool IsPathDelimiter(char c) { return kPathDelimiters.find(c) != std::string_view::npos; }

}  // namespace tarvo
