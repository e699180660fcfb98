// Short reads on demand: bytes fed into a pipe in chunks of chosen sizes, so
// that every read the other end makes returns at most one chunk, the way a
// slow producer (a pipe from another program, a terminal) hands out data.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tarvo::testing {

// Sizes that cut the header, pixels and the trailer at every offset: odd
// sizes, single bytes, one short of a page, one past a 64 KiB pipe.
inline const std::vector<std::size_t> kOddChunks = {1, 3, 7, 4093, 2, 5, 11, 65537, 6, 9};

struct ChunkedWrite {
  std::size_t written = 0;  // bytes put into the pipe; all but the last chunk were read
  std::string problem;      // what went wrong, or ""
};

// Writes `bytes` into the pipe whose write end is `fd` in chunks of `sizes`
// (taken in turn, over and over), each only once the reader has taken all
// before it. Stops early when `readerGone()` says so while waiting, or when
// the reader closes its end. Ignores SIGPIPE for the process.
ChunkedWrite WriteInChunks(int fd, std::string_view bytes, const std::vector<std::size_t>& sizes,
                           const std::function<bool()>& readerGone);

// Opens the named pipe `fifo` for writing without blocking: waits until a
// reader has it open, or `readerGone()`. Returns the descriptor (non-blocking,
// the pipe enlarged to hold a whole 1,024,000-byte block where the system
// allows), or -1 with `problem` set.
int OpenPipeForWriting(const std::string& fifo, const std::function<bool()>& readerGone, std::string& problem);

// Feeds the named pipe `fifo` from a thread of its own, in chunks, while the
// caller runs what reads it.
class PipeFeed {
 public:
  PipeFeed(std::string fifo, std::string bytes, std::vector<std::size_t> sizes);
  ~PipeFeed();
  PipeFeed(const PipeFeed&) = delete;
  PipeFeed& operator=(const PipeFeed&) = delete;

  // Call once the reader is done with the pipe: stops feeding and returns
  // what was written.
  ChunkedWrite Finish();

 private:
  std::atomic<bool> readerDone_{false};
  ChunkedWrite result_;
  std::thread thread_;
};

}  // namespace tarvo::testing
