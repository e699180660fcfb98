// The test's ends of named pipes that a running command line uses as an
// input or an output, to act at a known moment of a run and to take outputs
// of several GiB without storing them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "Sandbox.h"

namespace tarvo::faults {

// Waits until `cli` opens the named pipe `fifo` as an input, then runs
// `meanwhile` (the command line is now held inside that conversion, reading),
// then writes `bytes` and closes the pipe: in chunks of `chunks` (in turn,
// each once the one before was read; ChunkedPipe.h) or, when empty, as fast
// as it reads. Returns what went wrong, or "".
std::string FeedPipe(CliProcess& cli, const std::string& fifo, const std::string& bytes,
                     const std::function<void()>& meanwhile, const std::vector<std::size_t>& chunks = {});

// Waits until `cli` opens the named pipe `fifo` as an input, writes `bytes`
// (the first part of a longer input) and waits until `outputSeen()` says
// the run has written some of its output, then kills it (SIGKILL) while it
// waits for the rest, and closes the pipe. Returns what went wrong, or "".
std::string KillWhileReading(CliProcess& cli, const std::string& fifo, const std::string& bytes,
                             const std::function<bool()>& outputSeen);

// A stream of `size` bytes that is zero except for `marks`.
struct ExpectedStream {
  std::uint64_t size = 0;
  Marks marks;
};

struct DrainedStream {
  std::uint64_t size = 0;                     // bytes that came through
  std::optional<std::uint64_t> firstWrongByte;  // offset of the first unexpected byte
  long earlyPeakKiB = 0;  // the command line's peak memory after the first 64 MiB
  long latePeakKiB = 0;   // ... and with at most 16 MiB to go
  std::string problem;    // a stall or a system error, or ""
};

// Reads everything `cli` writes into the named pipe `fifo` until it ends,
// comparing each byte with `expected` as it passes.
DrainedStream DrainPipe(CliProcess& cli, const std::string& fifo, const ExpectedStream& expected);

}  // namespace tarvo::faults
