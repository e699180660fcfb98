/*
 * Gives a fuzz target real files in one folder per process. The first call of ScratchFolder caps
 * the size of files the process may write, makes the folder and registers its removal at exit;
 * later calls return the same path. The helpers take whole paths, not names inside that folder,
 * and reading or writing aborts when the file cannot be opened.
 */
#include "FuzzFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace tarvo::fuzz {
namespace {

namespace fs = std::filesystem;

// Files of a run that goes astray (a copy reading its own output) stop at
// this size with EFBIG, which the targets report as a finding, rather than
// fill the memory that /dev/shm lives in.
constexpr rlim_t kLargestFileWritten = 64 << 20;

void LimitFileSize() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) std::abort();
  // Only the soft limit changes, and it may not exceed the hard one: an unlimited hard limit gives
  // 64 MiB, a hard limit of 10 MiB gives 10 MiB.
  limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? kLargestFileWritten : std::min(limit.rlim_max, kLargestFileWritten);
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::abort();
  ::signal(SIGXFSZ, SIG_IGN);
}

std::string MakeScratchFolder() {
  LimitFileSize();
  // scripts/fuzz.sh names a folder it removes afterwards, also after a
  // finding, when the process ends without running its exit handlers.
  const char* given = std::getenv("TARVO_FUZZ_SCRATCH");
  fs::path base = given != nullptr ? given : "/dev/shm";
  if (::access(base.c_str(), W_OK) != 0) base = fs::temp_directory_path();
  std::string pattern = (base / "tarvo-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  // The exit handler captures nothing, so it reads the path from a static. This one is constructed
  // before the handler is registered, and so destroyed only after it has run.
  static std::string folder;
  folder = pattern;
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  });
  return pattern;
}

}  // namespace

const std::string& ScratchFolder() {
  static const std::string folder = MakeScratchFolder();
  return folder;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) std::abort();
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote <= 0) std::abort();
    done += static_cast<std::size_t>(wrote);
  }
  ::close(fd);
}

std::string ReadFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) std::abort();
  struct stat info {};
  if (::fstat(fd, &info) != 0) std::abort();
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  // Starts above zero so that an empty file, which skips the loop, does not count as a failed
  // read.
  ssize_t got = 1;
  while (done < bytes.size() && (got = ::read(fd, bytes.data() + done, bytes.size() - done)) > 0) {
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  if (got < 0) std::abort();
  bytes.resize(done);
  return bytes;
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Size 7 of "abc" is built as abc, abc, a: the last append is cut to what is missing.
std::string Stretch(const std::string& pattern, std::size_t size) {
  if (pattern.empty()) return {};
  std::string bytes;
  bytes.reserve(size);
  while (bytes.size() < size) bytes.append(pattern, 0, std::min(pattern.size(), size - bytes.size()));
  return bytes;
}

std::string InputBytes::Take(std::size_t count) {
  // at_ never passes size_, so the difference cannot wrap; near the end the result is shorter than
  // asked, without padding.
  const std::size_t available = std::min(count, size_ - at_);
  std::string bytes(reinterpret_cast<const char*>(data_ + at_), available);
  at_ += available;
  return bytes;
}

}  // namespace tarvo::fuzz
