// Recolouring speed in memory, against memcpy of the same bytes:
//
//   recolour_speed [MIB] [RUNS]     default 256 MiB, 11 runs; prints a table
//
// The picture is random detail with 10 % of its pixels FE FE FE, scattered
// at random, so that no branch predictor can learn where the matches are.
// Each run recolours the whole buffer in 1,024,000-byte blocks, as remove
// header does; runs alternate FE FE FE -> FF 00 FF and back, so every run
// meets the same matches. Also timed: the same on one block that stays in
// the cache (the cost of the loop itself), and a picture without any match
// (the search for the first match, before the replacement is decoded).
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "Recolour.h"
#include "files/TransferBlock.h"

namespace {

// The thread's CPU time rather than the wall clock: on a shared machine the
// wall clock also counts the time other processes had the core.
double CpuSeconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Small, fast, good enough for test pictures (Vigna's splitmix64).
std::uint64_t NextRandom(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

void FillScattered(char* pixels, std::size_t size, unsigned percent) {
  std::uint64_t state = 20240901;
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    const std::uint64_t r = NextRandom(state);
    std::memcpy(pixels + i, &r, 8);
  }
  for (std::size_t i = 0; i + 4 <= size; i += 4) {
    // No accidental FF 00 FF, so that the back-and-forth runs stay equal.
    if (std::memcmp(pixels + i, "\xFF\x00\xFF", 3) == 0) pixels[i] = 0;
    if (NextRandom(state) % 100 < percent) std::memcpy(pixels + i, "\xFE\xFE\xFE", 3);
  }
}

double MedianSeconds(int runs, const std::function<void(int)>& body) {
  std::vector<double> times;
  for (int run = -1; run < runs; ++run) {  // one untimed warm-up run
    const double start = CpuSeconds();
    body(run);
    if (run >= 0) times.push_back(CpuSeconds() - start);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Recolours FE FE FE -> FF 00 FF on even passes and back on odd ones.
void RecolourInBlocks(char* pixels, std::size_t size, int pass) {
  const bool forth = pass % 2 == 0;
  tarvo::Recolour recolour(forth ? "FEFEFE" : "FF00FF", forth ? "FF00FF" : "FEFEFE");
  for (std::size_t offset = 0; offset < size; offset += tarvo::kTransferBlockSize) {
    recolour.Apply(pixels + offset, std::min(tarvo::kTransferBlockSize, size - offset));
  }
}

std::size_t CountPixels(const char* pixels, std::size_t size, const char* colour) {
  std::size_t count = 0;
  for (std::size_t i = 0; i + 4 <= size; i += 4) count += std::memcmp(pixels + i, colour, 3) == 0;
  return count;
}

void Row(const char* name, std::size_t bytes, double seconds) {
  std::printf("| %s | %.2f ms | %.1f GB/s |\n", name, seconds * 1e3, bytes / seconds / 1e9);
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t mib = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 256;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 11;
  const std::size_t size = mib << 20;
  const auto picture = std::make_unique<char[]>(size);
  const auto copy = std::make_unique<char[]>(size);
  char* pixels = picture.get();
  FillScattered(pixels, size, 10);
  std::memcpy(copy.get(), pixels, size);  // touches every page of both buffers
  const std::size_t marked = CountPixels(pixels, size, "\xFE\xFE\xFE");

  std::printf("%zu MiB, %.1f %% of the pixels FE FE FE; median CPU time of %d runs\n\n", mib,
              100.0 * static_cast<double>(marked) / static_cast<double>(size / 4), runs);
  std::printf("| Pass | Median | Speed |\n|---|---:|---:|\n");
  Row("memcpy, whole buffer", size, MedianSeconds(runs, [&](int) { std::memcpy(copy.get(), pixels, size); }));
  Row("memcpy, 1,024,000-byte blocks", size, MedianSeconds(runs, [&](int) {
        for (std::size_t offset = 0; offset < size; offset += tarvo::kTransferBlockSize) {
          std::memcpy(copy.get() + offset, pixels + offset, std::min(tarvo::kTransferBlockSize, size - offset));
        }
      }));
  int pass = 0;
  Row("recolour, 10 % scattered", size, MedianSeconds(runs, [&](int) { RecolourInBlocks(pixels, size, pass++); }));

  // Back-and-forth passes must leave the picture as it was.
  if (pass % 2 != 0) RecolourInBlocks(pixels, size, pass++);
  if (CountPixels(pixels, size, "\xFE\xFE\xFE") != marked || std::memcmp(pixels, copy.get(), size) != 0) {
    std::fprintf(stderr, "recolouring back and forth changed the picture\n");
    return 1;
  }

  const std::size_t block = tarvo::kTransferBlockSize;
  const int blockRounds = static_cast<int>(size / block);
  Row("recolour, one block in the cache", block * blockRounds, MedianSeconds(runs, [&](int) {
        for (int round = 0; round < blockRounds; ++round) RecolourInBlocks(pixels, block, pass++);
      }));
  if (pass % 2 != 0) RecolourInBlocks(pixels, block, pass++);
  Row("search, no match", size, MedianSeconds(runs, [&](int) {
        tarvo::Recolour recolour("FF00FF", "bad");  // the picture has no FF 00 FF: a match would throw
        for (std::size_t offset = 0; offset < size; offset += tarvo::kTransferBlockSize) {
          recolour.Apply(pixels + offset, std::min(tarvo::kTransferBlockSize, size - offset));
        }
      }));
  return 0;
}
