// Times the size guess on a raw picture, as bench/run.sh reports it:
//
//   size_guess_speed WIDTH HEIGHT FILE RUNS
//
// makes FILE first, where it is missing or of another size: a picture like
// an interface screen (gradients, a grid of framed panels, a grain in the
// lowest bits), written row by row in flat memory. Then guesses its size RUNS
// times and prints the median wall time and the guess.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tarvo/SizeGuess.h"

namespace {

void MakePicture(std::uint32_t width, std::uint32_t height, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::exit(1);
  std::vector<std::uint8_t> row(std::size_t{width} * 4);
  std::uint32_t grain = 1;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      grain ^= grain << 13, grain ^= grain >> 17, grain ^= grain << 5;
      const bool frame = x % 97 < 2 || y % 61 < 2;
      const bool panel = (x / 97 + y / 61) % 3 == 0;
      std::uint8_t* pixel = &row[std::size_t{x} * 4];
      pixel[0] = static_cast<std::uint8_t>((frame ? 30 : panel ? 200 : x * 255 / width) ^ (grain & 3));
      pixel[1] = static_cast<std::uint8_t>((frame ? 30 : y * 255 / height) ^ (grain >> 8 & 3));
      pixel[2] = static_cast<std::uint8_t>((panel ? 90 : (x + y) * 127 / (width + height)) ^ (grain >> 16 & 3));
      pixel[3] = 0xFF;
    }
    std::fwrite(row.data(), 1, row.size(), file);
  }
  std::fclose(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: size_guess_speed WIDTH HEIGHT FILE RUNS\n");
    return 2;
  }
  const auto width = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
  const auto height = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
  const std::string path = argv[3];
  const int runs = std::atoi(argv[4]);
  std::error_code error;
  if (std::filesystem::file_size(path, error) != std::uint64_t{width} * height * 4) MakePicture(width, height, path);
  std::vector<double> seconds;
  tarvo::SizeGuess guess;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    guess = tarvo::GuessSize(path);
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(seconds.begin(), seconds.end());
  std::printf("%u x %u: median %.1f ms of %d runs (fastest %.1f ms); guessed %s %llu x %llu\n", width, height,
              seconds[seconds.size() / 2] * 1000, runs, seconds.front() * 1000, guess.sure() ? "sure" : "UNSURE",
              static_cast<unsigned long long>(guess.size.width), static_cast<unsigned long long>(guess.size.height));
  return guess.sure() && guess.size.width == width && guess.size.height == height ? 0 : 1;
}
