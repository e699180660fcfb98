/*
 * Turns UTF-8 into UTF-16 by calling the system converter twice, first to measure and then to
 * fill.
 */
#include "files/WidePath.h"

#include <windows.h>

#include <climits>

#include "tarvo/Failure.h"
#include "tarvo/ResultCodes.h"

namespace tarvo {

std::wstring WidePath(std::string_view path) {
  // The converter fails on a length of zero, so an empty path would otherwise throw.
  if (path.empty()) return {};
  if (path.find('\0') != std::string_view::npos || path.size() > INT_MAX) {
    throw Failure::Io(result::kInvalidName);
  }
  const int bytes = static_cast<int>(path.size());
  // Given an explicit length, the converter counts no terminator in `units`.
  const int units = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), bytes, nullptr, 0);
  if (units <= 0) throw Failure::Io(result::kInvalidName);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), bytes, wide.data(), units);
  return wide;
}

}  // namespace tarvo
