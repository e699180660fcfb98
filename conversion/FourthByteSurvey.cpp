/*
 * Counts how many different values the fourth bytes of a raw file take, with one bit per possible
 * value. A file that cannot be seeked, is empty or does not hold whole pixels gives no survey.
 */
#include "tarvo/FourthByteSurvey.h"

#include <bitset>

#include "files/FileObject.h"
#include "files/TransferBlock.h"
#include "tarvo/Layouts.h"

namespace tarvo {

std::optional<FourthByteSurvey> SurveyFourthBytes(const std::string& path) {
  FileObject input(path);
  input.OpenForReading();
  if (!input.Seekable()) return std::nullopt;
  const auto size = static_cast<std::uint64_t>(input.Size());
  if (size == 0 || size % kBytesPerPixel != 0) return std::nullopt;
  std::bitset<256> seen;
  // Blocks are whole pixels, so every read starts a pixel; a short read
  // that splits one carries the offset over.
  std::uint64_t position = 0;
  const TransferBuffer block = MakeTransferBuffer();
  for (std::size_t got; (got = input.BlockRead(block.get(), kTransferBlockSize)) > 0; position += got) {
    // Finds the block's first fourth byte: at position 6 with 4-byte pixels, (3 - 2) % 4 = 1,
    // which is file offset 7.
    for (std::size_t i = (kBytesPerPixel - 1 - position % kBytesPerPixel) % kBytesPerPixel; i < got;
         i += kBytesPerPixel) {
      seen.set(static_cast<unsigned char>(block[i]));
    }
  }
  input.Close();
  FourthByteSurvey survey;
  survey.distinctValues = static_cast<std::uint32_t>(seen.count());
  for (unsigned value = 0; value < 256; ++value) {
    // The highest value seen ends up here, so it speaks for the whole file only when
    // distinctValues is 1.
    if (seen.test(value)) survey.onlyValue = static_cast<std::uint8_t>(value);
  }
  return survey;
}

}  // namespace tarvo
