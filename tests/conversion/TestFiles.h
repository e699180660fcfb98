// Fixtures for tests that touch real files: a temporary folder, a guard that
// changes the current directory and restores it, and byte-level file I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Makes `folder` the current directory for the guard's lifetime.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::string& folder);
  ~CurrentDirectory();
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

 private:
  std::string previous_;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// Makes the folder `path` (UTF-8, whatever the platform).
void MakeFolder(const std::string& path);
// The names in a folder, sorted: shows that a run left nothing behind.
std::vector<std::string> FolderEntries(const std::string& folder);
// A file of `size` bytes that is one hole (it takes no disk), however far
// past the file-size limit the tests run under (FileSizeLimit.h).
void MakeSparseFile(const std::string& path, std::uint64_t size);
// Deterministic pseudo-random bytes.
std::string SomeBytes(std::size_t count, std::uint32_t seed = 1);
// Bytes from a list of numbers, for readable expected values.
std::string Bytes(std::initializer_list<int> values);

// How many files this process has open, to show a conversion leaves none. On
// Windows, whose handle count Wine does not keep, the files under the current
// folder that some handle holds (they cannot be opened without sharing).
std::size_t OpenFileCount();

// A test name for a table row: its index and the ASCII letters and digits of
// its text ("7_0x1A" for "0x1A"), so a failure names its case.
std::string RowName(std::size_t index, std::string_view text);

#ifndef _WIN32
// Runs `body` in a child process as the unprivileged user nobody and returns
// what it returned; nullopt when this process cannot switch users (not root).
std::optional<std::string> RunAsNobody(const std::function<std::string()>& body);
#endif

}  // namespace tarvo::testing
