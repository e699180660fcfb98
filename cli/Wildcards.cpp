#include "Wildcards.h"

#include <windows.h>

#include <algorithm>
#include <string_view>

#include "tarvo/Failure.h"
#include "tarvo/ResultCodes.h"
#include "texts/WideText.h"

namespace tarvo {
namespace {

// What ends a folder name in a Windows path: "\", "/", and ":" after a drive.
constexpr std::string_view kPathDelimiters = "\\/:";

// NTFS's order of names (and so that of `dir`): letter case ignored, the
// exact spelling deciding between names that differ in case alone.
bool ByName(const std::wstring& a, const std::wstring& b) {
  const int order = CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE);
  return order == CSTR_EQUAL ? a < b : order == CSTR_LESS_THAN;
}

}  // namespace

std::vector<std::string> ExpandWildcards(const std::string& argument) {
  const std::size_t lastDelimiter = argument.find_last_of(kPathDelimiters);
  const std::size_t nameStart = lastDelimiter == std::string::npos ? 0 : lastDelimiter + 1;
  if (argument.find_first_of("*?", nameStart) == std::string::npos) return {argument};

  WIN32_FIND_DATAW found{};
  const HANDLE search =
      FindFirstFileExW(WideText(argument).c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) throw Failure::Io(static_cast<int>(GetLastError()));
  std::vector<std::wstring> names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  const DWORD ended = GetLastError();
  FindClose(search);
  if (ended != ERROR_NO_MORE_FILES) throw Failure::Io(static_cast<int>(ended));
  if (names.empty()) throw Failure::Io(result::kFileNotFound);  // only folders match

  std::sort(names.begin(), names.end(), ByName);
  const std::string_view folder(argument.data(), nameStart);
  std::vector<std::string> files;
  files.reserve(names.size());
  for (const std::wstring& name : names) files.push_back(std::string(folder) + Utf8FromWide(name));
  return files;
}

}  // namespace tarvo
