#include "files/OutputName.h"

#include <algorithm>

#include "files/PathDelimiters.h"

namespace tarvo {

// Length of the extension that is cut off and replaced.
inline constexpr std::size_t kExtensionLength = 3;

std::string OutputName(std::string_view inputPath, std::string_view extension) {
  // Paths are UTF-8, so a plain backwards scan finds the last delimiter.
  const std::size_t delimiter = inputPath.find_last_of(kPathDelimiters);
  std::string_view fileName =
      delimiter == std::string_view::npos ? inputPath : inputPath.substr(delimiter + 1);
  fileName.remove_suffix(std::min(kExtensionLength, fileName.size()));
  std::string name(fileName);
  name += extension;
  return name;
}

}  // namespace tarvo
