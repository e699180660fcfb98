#include "tarvo/SizeGuess.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "files/FileObject.h"
#include "guess/GuessFile.h"
#include "guess/PixelSource.h"
#include "guess/SizeJudge.h"

namespace tarvo {
namespace {

// A file up to this size is read whole, in one request: cheaper than the
// many small reads of its runs, and its pixels are all looked at anyway up
// to 256 x 256. Larger files are read only where the runs fall.
constexpr std::uint64_t kReadWholeUpTo = 1 << 20;

// A file read at offsets, where the runs and the pixels a width on from
// them lie. Bytes that are not there (the file shrank meanwhile) read as 0:
// the guess is only a guess, and the conversion checks the size again.
class FilePixels final : public PixelSource {
 public:
  FilePixels(FileObject& file, std::uint64_t pixels) : file_(file), pixels_(pixels) {}
  std::uint64_t PixelCount() const override { return pixels_; }
  const std::uint8_t* Pixels(std::uint64_t first, std::size_t count, std::uint8_t* scratch) override {
    const std::size_t bytes = count * kBytesPerPixel;
    std::size_t filled = 0;
    while (filled < bytes) {
      const std::size_t got = file_.BlockReadAt(scratch + filled, bytes - filled, first * kBytesPerPixel + filled);
      if (got == 0) break;
      filled += got;
    }
    std::memset(scratch + filled, 0, bytes - filled);
    return scratch;
  }

 private:
  FileObject& file_;
  std::uint64_t pixels_;
};

SizeGuess Doubtful(SizeGuess::Doubt doubt) {
  SizeGuess guess;
  guess.doubt = doubt;
  return guess;
}

}  // namespace

SizeGuess GuessSizeOf(FileObject& input) {
  if (!input.Seekable()) return Doubtful(SizeGuess::Doubt::kLengthUnknown);
  const auto bytes = static_cast<std::uint64_t>(input.Size());
  if (bytes == 0 || bytes % kBytesPerPixel != 0) return Doubtful(SizeGuess::Doubt::kNoWholePixels);
  if (bytes <= kReadWholeUpTo) {
    std::unique_ptr<std::uint8_t[]> whole(new std::uint8_t[bytes]);
    FilePixels file(input, bytes / kBytesPerPixel);
    MemoryPixels pixels({file.Pixels(0, bytes / kBytesPerPixel, whole.get()), bytes});
    return GuessSizeOfPixels(pixels);
  }
  FilePixels pixels(input, bytes / kBytesPerPixel);
  return GuessSizeOfPixels(pixels);
}

SizeGuess GuessSize(const std::string& path) {
  FileObject input(path);
  input.OpenForReading();
  const SizeGuess guess = GuessSizeOf(input);
  input.Close();
  return guess;
}

}  // namespace tarvo
