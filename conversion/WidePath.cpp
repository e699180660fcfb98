/*
 * Converts between UTF-8 and UTF-16 with two system calls each: the first, given no buffer,
 * returns the length, and the second fills a string of that length. A path that cannot be
 * converted throws, while the other texts come back empty when too long.
 */
#include "WidePath.h"

#include <windows.h>

#include <climits>

#include "Errors.h"
#include "ResultCodes.h"

namespace tarvo {

std::wstring WidePath(std::string_view path) {
  // The system call fails on a length of 0, so without this an empty path would throw below.
  if (path.empty()) return {};
  if (path.find('\0') != std::string_view::npos || path.size() > INT_MAX) {
    throw IoError(result::kInvalidName);
  }
  const int bytes = static_cast<int>(path.size());
  const int units = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), bytes, nullptr, 0);
  if (units <= 0) throw IoError(result::kInvalidName);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), bytes, wide.data(), units);
  return wide;
}

std::wstring WideText(std::string_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int bytes = static_cast<int>(text.size());
  const int units = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, wide.data(), units);
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  // One UTF-16 unit becomes at most three UTF-8 bytes (a surrogate pair, two units, becomes four),
  // so the byte count fits an int.
  if (text.empty() || text.size() > INT_MAX / 3) return {};
  const int units = static_cast<int>(text.size());
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), units, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

}  // namespace tarvo
