#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tarvo/BmpFacts.h"
#include "tarvo/Failure.h"

namespace tarvo {

// What a file is, as the conversions would see it.
struct FileFacts {
  std::optional<std::uint64_t> size;  // none for a pipe
  bool isBmp = false;                 // it starts with "BM"

  // For a BMP file: what its header says, and what remove header would do.
  enum class Verdict {
    kAsWritten,  // add header's own layout: the pixel bytes as they stand
    kConverted,  // decoded to the raw layout
    kRefused,    // refused, for `refusal`
  };
  enum class Decoding {
    kAsStored,     // the stored pixels are raw pixels
    kReordered,    // 32 bits: each pixel's bytes put in raw order
    kWidened24,    // 24 bits: a fourth byte added
    kBitfields16,  // 16 bits: channels widened to 8 bits
    kPalette,      // palette indices looked up
    kRunLength,    // run-length palette indices expanded and looked up
  };
  // Where the raw pixels' fourth byte comes from.
  enum class FourthByte {
    kCarried,     // the picture's own: stored, or under an alpha mask
    kFromExport,  // the raw file at the output name
    kStored,      // the byte 32-bit masks leave out, as stored
    kMissing,     // nowhere: remove header refuses (unless given one)
  };
  BmpFacts header;
  Verdict verdict = Verdict::kRefused;
  std::optional<Failure> refusal;
  bool bottomUp = false;  // rows are turned top-down
  Decoding decoding = Decoding::kAsStored;
  FourthByte fourthByte = FourthByte::kCarried;
  std::string outputPath;                     // where remove header would write
  std::optional<std::uint64_t> sizeAtOutput;  // of the file there, if any

  // For any other file, whole 4-byte pixels: how many different fourth
  // bytes its pixels have, and the one there is when just one.
  std::optional<std::uint32_t> fourthByteValues;
  std::uint8_t onlyFourthByte = 0;
};

// Reads as much of the file at `path` as its header takes (a raw file
// whole, for its fourth bytes), and looks at what stands at the name remove
// header would write in `outputFolder` (empty: the current directory).
// Failures to open or read the file throw Failure.
FileFacts InspectFile(const std::string& path, std::string_view outputFolder = {});

}  // namespace tarvo
