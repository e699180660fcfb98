#pragma once

#include <string>
#include <string_view>

namespace tarvo {

inline constexpr std::string_view kBmpExtension = "bmp";  // add header writes these
inline constexpr std::string_view kBinExtension = "bin";  // remove header writes these
inline constexpr std::string_view kPngExtension = "png";  // add header writes these on request

// The output file's name for an input path: the file-name part (after the
// last delimiter: "/", and on Windows also "\" and ":"), with its last three bytes replaced by `extension`. The bytes cut
// need not be an extension ("photo.jpeg" -> "photo.jbmp"); a name of three
// bytes or fewer leaves the bare extension. Never carries a folder.
std::string OutputName(std::string_view inputPath, std::string_view extension);

}  // namespace tarvo
