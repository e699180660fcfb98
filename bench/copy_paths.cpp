// One way of copying a file, for bench/copy_paths.sh to time against cp:
//
//   copy_paths METHOD LAYOUT IN OUT
//
// METHOD: read-write (1,024,000-byte blocks, as the conversions move pixels),
// copy_file_range, sendfile. LAYOUT: whole (IN -> OUT byte for byte),
// to-54 (add header's case: 54 header bytes, then IN from offset 0 at
// output offset 54, then 2 trailer bytes), from-54 (remove header's case: IN
// from offset 54, all but its last 2 bytes, at output offset 0).
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kBlock = 1'024'000;
constexpr off_t kHeader = 54, kTrailer = 2;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "copy_paths: %s: %s\n", what, std::strerror(errno));
  std::exit(1);
}

void WriteAll(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t done = ::write(fd, bytes, count);
    if (done < 0) Fail("write");
    bytes += done;
    count -= static_cast<std::size_t>(done);
  }
}

// Copies `count` bytes from `in` at `inOffset` to `out` at its current
// position, which is `outOffset`.
void ReadWrite(int in, off_t inOffset, int out, off_t, off_t count) {
  const auto buffer = std::make_unique_for_overwrite<char[]>(kBlock);
  while (count > 0) {
    const ssize_t got = ::pread(in, buffer.get(), std::min<off_t>(count, kBlock), inOffset);
    if (got < 0) Fail("read");
    if (got == 0) break;
    WriteAll(out, buffer.get(), static_cast<std::size_t>(got));
    inOffset += got;
    count -= got;
  }
}

// The same in blocks of 128 KiB, which stay in the processor's own cache.
void ReadWriteSmall(int in, off_t inOffset, int out, off_t, off_t count) {
  constexpr std::size_t kSmall = 128 << 10;
  const auto buffer = std::make_unique_for_overwrite<char[]>(kSmall);
  while (count > 0) {
    const ssize_t got = ::pread(in, buffer.get(), std::min<off_t>(count, kSmall), inOffset);
    if (got < 0) Fail("read");
    if (got == 0) break;
    WriteAll(out, buffer.get(), static_cast<std::size_t>(got));
    inOffset += got;
    count -= got;
  }
}

// Writes straight from the input's pages, mapped 4 MiB at a time (so that
// no more of it is resident at once): one copy where read/write makes two.
void MapWrite(int in, off_t inOffset, int out, off_t, off_t count) {
  constexpr off_t kWindow = 4 << 20;
  while (count > 0) {
    const off_t start = inOffset / 4096 * 4096;
    const off_t length = std::min<off_t>(kWindow, inOffset - start + count);
    void* map = ::mmap(nullptr, static_cast<std::size_t>(length), PROT_READ, MAP_PRIVATE | MAP_POPULATE, in, start);
    if (map == MAP_FAILED) Fail("mmap");
    const off_t take = length - (inOffset - start);
    WriteAll(out, static_cast<const char*>(map) + (inOffset - start), static_cast<std::size_t>(take));
    ::munmap(map, static_cast<std::size_t>(length));
    inOffset += take;
    count -= take;
  }
}

void CopyFileRange(int in, off_t inOffset, int out, off_t outOffset, off_t count) {
  while (count > 0) {
    const ssize_t done = ::copy_file_range(in, &inOffset, out, &outOffset, static_cast<std::size_t>(count), 0);
    if (done < 0) Fail("copy_file_range");
    if (done == 0) break;
    count -= done;
  }
  if (::lseek(out, outOffset, SEEK_SET) < 0) Fail("lseek");  // for the trailer
}

void SendFile(int in, off_t inOffset, int out, off_t, off_t count) {
  while (count > 0) {
    const ssize_t done = ::sendfile(out, in, &inOffset, static_cast<std::size_t>(count));
    if (done < 0) Fail("sendfile");
    if (done == 0) break;
    count -= done;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: copy_paths read-write|copy_file_range|sendfile whole|to-54|from-54 IN OUT\n");
    return 2;
  }
  const std::string method = argv[1], layout = argv[2];
  void (*copy)(int, off_t, int, off_t, off_t) = method == "read-write"        ? ReadWrite
                                                : method == "read-write-small"  ? ReadWriteSmall
                                                : method == "mmap-write"        ? MapWrite
                                                : method == "copy_file_range" ? CopyFileRange
                                                : method == "sendfile"        ? SendFile
                                                                              : nullptr;
  if (copy == nullptr || (layout != "whole" && layout != "to-54" && layout != "from-54")) {
    std::fprintf(stderr, "copy_paths: unknown method or layout\n");
    return 2;
  }
  const int in = ::open(argv[3], O_RDONLY);
  if (in < 0) Fail(argv[3]);
  struct stat status;
  if (::fstat(in, &status) != 0) Fail("fstat");
  const int out = ::open(argv[4], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) Fail(argv[4]);

  if (layout == "whole") {
    copy(in, 0, out, 0, status.st_size);
  } else if (layout == "to-54") {
    char header[kHeader] = {'B', 'M'};
    WriteAll(out, header, sizeof header);
    copy(in, 0, out, kHeader, status.st_size);
    WriteAll(out, "\0\0", kTrailer);
  } else {
    copy(in, kHeader, out, 0, std::max<off_t>(status.st_size - kHeader - kTrailer, 0));
  }
  if (::close(out) != 0) Fail("close");
  ::close(in);
  return 0;
}
