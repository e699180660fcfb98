#include "PipeEnds.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "ChunkedPipe.h"

namespace tarvo::faults {
namespace {

using Clock = std::chrono::steady_clock;

// A run that moves no byte for this long is stuck, not slow.
constexpr auto kStall = std::chrono::seconds(120);
constexpr std::size_t kChunk = 1 << 20;
// When the command line's memory is first and last looked at.
constexpr std::uint64_t kEarly = 64u << 20;
constexpr std::uint64_t kLate = 16u << 20;

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// The offset of the first byte of data[0, count) that is not zero.
std::optional<std::size_t> FirstNonZero(const char* data, std::size_t count) {
  static const std::vector<char> zeros(kChunk);
  for (std::size_t at = 0; at < count; at += kChunk) {
    const std::size_t length = std::min(kChunk, count - at);
    if (std::memcmp(data + at, zeros.data(), length) == 0) continue;
    for (std::size_t i = at; i < at + length; ++i) {
      if (data[i] != 0) return i;
    }
  }
  return std::nullopt;
}

// Compares the `count` bytes that arrived at offset `position` of the stream
// with what belongs there: `marks`, and zeros elsewhere.
std::optional<std::uint64_t> FirstWrongByte(std::uint64_t position, const char* data, std::size_t count,
                                            const Marks& marks) {
  const std::uint64_t end = position + count;
  auto zerosOver = [&](std::uint64_t from, std::uint64_t to) -> std::optional<std::uint64_t> {
    if (to <= from) return std::nullopt;
    const auto wrong = FirstNonZero(data + (from - position), static_cast<std::size_t>(to - from));
    if (wrong) return from + *wrong;
    return std::nullopt;
  };
  std::uint64_t cursor = position;
  auto mark = marks.upper_bound(position);
  if (mark != marks.begin()) --mark;  // a mark may begin before this chunk
  for (; mark != marks.end() && mark->first < end; ++mark) {
    const std::uint64_t markEnd = mark->first + mark->second.size();
    if (markEnd <= cursor) continue;
    if (const auto wrong = zerosOver(cursor, mark->first)) return wrong;
    cursor = std::max(cursor, mark->first);
    for (const std::uint64_t to = std::min(markEnd, end); cursor < to; ++cursor) {
      if (data[cursor - position] != mark->second[cursor - mark->first]) return cursor;
    }
  }
  return zerosOver(cursor, end);
}

}  // namespace

std::string FeedPipe(CliProcess& cli, const std::string& fifo, const std::string& bytes,
                     const std::function<void()>& meanwhile, const std::vector<std::size_t>& chunks) {
  const auto start = Clock::now();
  std::string problem;
  const int fd = testing::OpenPipeForWriting(
      fifo, [&] { return cli.HasEnded() || Clock::now() - start > kStall; }, problem);
  if (fd < 0) return problem;
  meanwhile();
  const testing::ChunkedWrite fed = testing::WriteInChunks(fd, bytes, chunks, [&] { return cli.HasEnded(); });
  ::close(fd);
  // Where the command line stopped reading (a failure, the end of the
  // picture before the trailer) is for the case to judge by its output.
  return fed.problem;
}

std::string KillWhileReading(CliProcess& cli, const std::string& fifo, const std::string& bytes,
                             const std::function<bool()>& outputSeen) {
  const auto start = Clock::now();
  std::string problem;
  const int fd = testing::OpenPipeForWriting(
      fifo, [&] { return cli.HasEnded() || Clock::now() - start > kStall; }, problem);
  if (fd < 0) return problem;
  const testing::ChunkedWrite fed = testing::WriteInChunks(fd, bytes, {}, [&] { return cli.HasEnded(); });
  problem = fed.problem;
  while (problem.empty() && !outputSeen()) {
    if (cli.HasEnded()) {
      problem = "the command line ended before it was killed";
    } else if (Clock::now() - start > kStall) {
      problem = "no output seen for two minutes";
    } else {
      ::usleep(5000);
    }
  }
  ::kill(cli.pid(), SIGKILL);
  ::close(fd);
  return problem;
}

DrainedStream DrainPipe(CliProcess& cli, const std::string& fifo, const ExpectedStream& expected) {
  DrainedStream drained;
  // Read and write: holding a writer ourselves, the pipe never shows an end
  // of file; the stream ends when the command line has ended and the pipe
  // is empty, which also catches a stream that goes on too long.
  const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    drained.problem = SystemError("open " + fifo);
    return drained;
  }
  ::fcntl(fd, F_SETPIPE_SZ, static_cast<int>(kChunk));  // fewer wake-ups; a smaller pipe only slows
  std::vector<char> buffer(kChunk);
  auto lastProgress = Clock::now();
  bool ended = false;
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got > 0) {
      if (!drained.firstWrongByte) {
        drained.firstWrongByte = FirstWrongByte(drained.size, buffer.data(), static_cast<std::size_t>(got),
                                                expected.marks);
      }
      drained.size += static_cast<std::uint64_t>(got);
      if (drained.earlyPeakKiB == 0 && drained.size >= kEarly) drained.earlyPeakKiB = cli.PeakMemoryKiB();
      if (drained.size + kLate >= expected.size) {
        drained.latePeakKiB = std::max(drained.latePeakKiB, cli.PeakMemoryKiB());
      }
      lastProgress = Clock::now();
      continue;
    }
    if (got < 0 && errno != EAGAIN && errno != EINTR) {
      drained.problem = SystemError("read " + fifo);
      break;
    }
    if (ended) break;  // ended, and the pipe emptied after that
    if (cli.HasEnded()) {
      ended = true;
      continue;
    }
    if (Clock::now() - lastProgress > kStall) {
      drained.problem = "no byte came through " + fifo + " for two minutes";
      break;
    }
    pollfd ready{fd, POLLIN, 0};
    ::poll(&ready, 1, 50);
  }
  ::close(fd);
  return drained;
}

}  // namespace tarvo::faults
