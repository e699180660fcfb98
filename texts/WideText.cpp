/*
 * Converts between UTF-8 and UTF-16 with paired Windows calls: the first measures, the second
 * fills a string of that size.
 */
#include "texts/WideText.h"

#include <windows.h>

#include <climits>

namespace tarvo {

std::wstring WideText(std::string_view text) {
  // The Windows call takes its length as an int and fails on zero, so both cases return early.
  if (text.empty() || text.size() > INT_MAX) return {};
  const int bytes = static_cast<int>(text.size());
  const int units = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, wide.data(), units);
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  // One UTF-16 unit needs at most 3 UTF-8 bytes, so this bound keeps the byte count within int.
  if (text.empty() || text.size() > INT_MAX / 3) return {};
  const int units = static_cast<int>(text.size());
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), units, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

}  // namespace tarvo
