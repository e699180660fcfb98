#include "OutputName.h"

#include <algorithm>

namespace tarvo {

// Paths are UTF-8 byte strings here; "/" never occurs inside a multi-byte
// character, so a plain backwards scan finds the last delimiter.
inline constexpr char kPathDelimiter = '/';
// Length of the extension that is cut off and replaced.
inline constexpr std::size_t kExtensionLength = 3;

std::string OutputName(std::string_view inputPath, std::string_view extension) {
  const std::size_t slash = inputPath.rfind(kPathDelimiter);
  std::string_view fileName =
      slash == std::string_view::npos ? inputPath : inputPath.substr(slash + 1);
  fileName.remove_suffix(std::min(kExtensionLength, fileName.size()));
  std::string name(fileName);
  name += extension;
  return name;
}

}  // namespace tarvo
