// Fuzzes the output-name rule on any path: the file-name part (after the
// last "/") loses its last three bytes and gains the extension; the result
// never carries a folder and never is empty. The first input byte picks
// the extension, the rest is the path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/OutputName.h"

namespace {

std::string Model(const std::string& path, const std::string& extension) {
  std::size_t nameStart = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '/') nameStart = i + 1;
  }
  const std::size_t nameLength = path.size() - nameStart;
  return path.substr(nameStart, nameLength > 3 ? nameLength - 3 : 0) + extension;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string extension((data[0] & 1) != 0 ? tarvo::kBinExtension : tarvo::kBmpExtension);
  const std::string path(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string name = tarvo::OutputName(path, extension);
  if (name != Model(path, extension)) std::abort();
  if (name.find('/') != std::string::npos || name.size() < extension.size()) std::abort();
  return 0;
}
