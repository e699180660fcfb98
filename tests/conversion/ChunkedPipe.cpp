#include "ChunkedPipe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace tarvo::testing {
namespace {

// Room for a whole transfer block and then some, so a read can return one.
constexpr int kPipeSize = 1 << 20;

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

ChunkedWrite WriteInChunks(int fd, std::string_view bytes, const std::vector<std::size_t>& sizes,
                           const std::function<bool()>& readerGone) {
  ::signal(SIGPIPE, SIG_IGN);  // a reader that stopped early gives EPIPE instead
  ChunkedWrite result;
  std::size_t next = 0;
  while (result.written < bytes.size()) {
    const std::size_t size = sizes.empty() ? bytes.size() : std::max<std::size_t>(sizes[next++ % sizes.size()], 1);
    const std::size_t end = std::min(bytes.size(), result.written + size);
    while (result.written < end) {
      const ssize_t wrote = ::write(fd, bytes.data() + result.written, end - result.written);
      if (wrote > 0) {
        result.written += static_cast<std::size_t>(wrote);
      } else if (errno == EAGAIN) {
        if (readerGone()) return result;
        pollfd room{fd, POLLOUT, 0};
        ::poll(&room, 1, 10);
      } else if (errno == EPIPE) {
        return result;  // the reader closed its end: it wants no more
      } else if (errno != EINTR) {
        result.problem = SystemError("write");
        return result;
      }
    }
    // The next chunk waits until the reader has taken this one.
    for (int unread = 1; unread > 0;) {
      if (::ioctl(fd, FIONREAD, &unread) != 0) {
        result.problem = SystemError("ioctl FIONREAD");
        return result;
      }
      if (unread > 0) {
        if (readerGone()) return result;
        ::usleep(50);
      }
    }
  }
  return result;
}

int OpenPipeForWriting(const std::string& fifo, const std::function<bool()>& readerGone, std::string& problem) {
  int fd;
  // Opening without waiting succeeds only once a reader has the pipe open.
  while ((fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
    if (errno != ENXIO) {
      problem = SystemError("open " + fifo);
      return -1;
    }
    if (readerGone()) {
      problem = "nothing opened " + fifo + " for reading";
      return -1;
    }
    ::usleep(500);
  }
  ::fcntl(fd, F_SETPIPE_SZ, kPipeSize);  // where refused, reads are only shorter
  return fd;
}

PipeFeed::PipeFeed(std::string fifo, std::string bytes, std::vector<std::size_t> sizes)
    : thread_([this, fifo = std::move(fifo), bytes = std::move(bytes), sizes = std::move(sizes)] {
        const auto readerDone = [this] { return readerDone_.load(); };
        const int fd = OpenPipeForWriting(fifo, readerDone, result_.problem);
        if (fd < 0) return;
        result_ = WriteInChunks(fd, bytes, sizes, readerDone);
        ::close(fd);
      }) {}

PipeFeed::~PipeFeed() {
  if (thread_.joinable()) Finish();
}

ChunkedWrite PipeFeed::Finish() {
  readerDone_ = true;
  thread_.join();
  return result_;
}

}  // namespace tarvo::testing
