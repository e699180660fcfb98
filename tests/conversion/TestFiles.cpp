/*
 * Gives the conversion tests real files to work on and a way to see what a run left behind. Tests
 * usually make a temporary folder, enter it through the directory guard, write inputs, run a
 * conversion and compare bytes or folder listings; the destructors then undo the set-up in reverse
 * order. Helpers built on std::filesystem turn UTF-8 strings into paths through one function, and
 * names go back to UTF-8 on the way out. Set-up failures throw, while clean-up ignores errors.
 * Windows and POSIX need separate code for temporary folders, sparse files and counting open
 * files, and running a check as another user exists on POSIX alone.
 */
#include "TestFiles.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace tarvo::testing {

namespace fs = std::filesystem;

namespace {

// Paths in the tests are UTF-8, as in the core; std::filesystem would take a
// plain string in the ANSI code page on Windows.
fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

#ifdef _WIN32
TempDir::TempDir() {
  // Static, so that folders made one after another in a process draw from one sequence and do not
  // start again from the same name.
  static std::mt19937 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = fs::temp_directory_path() / ("tarvo-test-" + std::to_string(random()));
    // False means that the name is already taken, so the loop draws another; true proves that this
    // object made the folder and may delete it later.
    if (fs::create_directory(candidate)) {
      path_ = Utf8(candidate);
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}
#else
TempDir::TempDir() {
  // mkdtemp writes the chosen letters over the six X's in place, so it needs a writable string of
  // its own.
  std::string pattern = (fs::temp_directory_path() / "tarvo-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}
#endif

TempDir::~TempDir() {
  std::error_code ignored;
#ifdef _WIN32
  // Windows deletes no file with the read-only attribute.
  for (auto it = fs::recursive_directory_iterator(PathOf(path_), ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored)) {
    ::SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
  }
#endif
  // A test may have taken rights away from the folder itself; without them remove_all could not
  // list or delete what is inside.
  fs::permissions(PathOf(path_), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(PathOf(path_), ignored);
}

// The old directory is saved before the change. If the change throws, the destructor does not run,
// and nothing needs restoring.
CurrentDirectory::CurrentDirectory(const std::string& folder)
    : previous_(Utf8(fs::current_path())) {
  fs::current_path(PathOf(folder));
}

CurrentDirectory::~CurrentDirectory() {
  std::error_code ignored;
  fs::current_path(PathOf(previous_), ignored);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // Binary mode keeps Windows from turning each \n into \r\n, which would shift every offset in a
  // picture.
  std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(PathOf(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  // Stream buffer iterators hand over raw bytes: blanks and zero bytes are kept, and an empty file
  // gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool FileExists(const std::string& path) {
  std::error_code ignored;
  // Looks at the name itself without following a link, so a symbolic link whose target is gone
  // still counts as existing.
  return fs::exists(fs::symlink_status(PathOf(path), ignored));
}

void MakeFolder(const std::string& path) { fs::create_directory(PathOf(path)); }

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(PathOf(folder))) names.push_back(Utf8(entry.path().filename()));
  // Directory order is unspecified; sorted by bytes, the names can be compared with a literal
  // list, such as a.bin before a.bmp.
  std::sort(names.begin(), names.end());
  return names;
}

#ifdef _WIN32
void MakeSparseFile(const std::string& path, std::uint64_t size) {
  WriteFile(path, "");
  fs::resize_file(PathOf(path), size);  // under Wine, a hole in the host's file
}
#else
void MakeSparseFile(const std::string& path, std::uint64_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  // The limit guards against runaway writes, not against holes: lift it for
  // this one call.
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  const rlim_t soft = limit.rlim_cur;
  // A process may raise its soft limit as far as the hard one without privileges, so the hard
  // limit still bounds the size.
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  const bool grown = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
  limit.rlim_cur = soft;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  ::close(fd);
  // Checked only after the limit is back and the descriptor closed, so a failure leaks neither
  // into later tests.
  if (!grown) throw std::runtime_error("cannot make " + path + " " + std::to_string(size) + " bytes long");
}
#endif

std::string SomeBytes(std::size_t count, std::uint32_t seed) {
  std::mt19937 generator(seed);
  std::string bytes(count, '\0');
  // The standard fixes the sequence of mt19937, so a seed gives the same bytes on every platform,
  // and a shorter result is the start of a longer one.
  for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
  return bytes;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes += static_cast<char>(value);
  return bytes;
}

#ifdef _WIN32
std::size_t OpenFileCount() {
  std::size_t count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(".")) {
    if (!entry.is_regular_file()) continue;
    // Only a file nobody holds open can be opened without sharing.
    const HANDLE file = ::CreateFileW(entry.path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      ::CloseHandle(file);
    } else if (::GetLastError() == ERROR_SHARING_VIOLATION) {
      // Other errors, such as a denied access, do not show that a handle is open and are not
      // counted.
      ++count;
    }
  }
  return count;
}
#else
std::size_t OpenFileCount() {
  std::size_t count = 0;
  // The iterator's own descriptor is listed too. It adds the same one to each call, so it cancels
  // out when two counts are compared.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}
#endif

// The index keeps names unique where the filter makes texts equal: "a-b" in row 3 and "ab" in row
// 4 give "3_ab" and "4_ab".
std::string RowName(std::size_t index, std::string_view text) {
  std::string name = std::to_string(index) + "_";
  for (char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) name += c;
  }
  return name;
}

#ifndef _WIN32
// The child has its own copy of memory, so what `body` returns can reach the parent only as bytes
// through the pipe. Changes that `body` makes to variables are lost.
std::optional<std::string> RunAsNobody(const std::function<std::string()>& body) {
  if (::geteuid() != 0) return std::nullopt;
  int channel[2];
  if (::pipe(channel) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    constexpr uid_t kNobody = 65534;
    std::string answer;
    // The user goes last: once setuid has given up root, the process may no longer change its
    // groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      answer = "cannot drop privileges";
    } else {
      // An exception must not leave this block, or the child would unwind into its copy of the
      // test runner and go on running tests.
      try {
        answer = body();
      } catch (const std::exception& failure) {
        answer = std::string("exception: ") + failure.what();
      }
    }
    const char* next = answer.data();
    std::size_t left = answer.size();
    // write may take only part of a long answer, so the loop moves on by what was taken.
    while (left > 0) {
      const ssize_t done = ::write(channel[1], next, left);
      if (done <= 0) break;
      next += done;
      left -= static_cast<std::size_t>(done);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  // With the parent's write end closed, read returns 0 as soon as the child is gone. Reading comes
  // before waitpid because a child with more to say than the pipe holds would otherwise block in
  // write while the parent waits for it.
  std::string answer;
  char buffer[512];
  ssize_t got;
  while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0) answer.append(buffer, static_cast<std::size_t>(got));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return answer;
}

#endif

}  // namespace tarvo::testing
