// Every decision remove header makes, in the order it makes them, before
// any output exists: what the file is, whether and how its pixels convert,
// where the fourth byte comes from, where the output goes and what it
// replaces, and the colour to replace. The conversion carries out this plan
// and decides nothing new; `info` shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tarvo/BmpFacts.h"
#include "tarvo/Failure.h"
#include "tarvo/OutputPlan.h"
#include "tarvo/PngFacts.h"
#include "tarvo/RemoveHeader.h"

namespace tarvo {

// Where the raw pixels' fourth byte comes from.
enum class FourthByteSource {
  kCarried,  // the picture's own: stored in each pixel, under an alpha mask, or a PNG's alpha
  kGiven,    // the byte given for every pixel (RemoveHeaderFields::fourthByte)
  kExport,   // the raw file at the output name, which holds exactly the picture's raw bytes
  kStored,   // 32 bits whose masks leave a byte out: that byte as stored
  kMissing,  // nowhere: the picture is refused
};

struct RemoveHeaderPlan {
  std::string inputPath;
  std::optional<std::uint64_t> inputSize;  // none for a pipe
  bool isBmp = false;                      // it starts with "BM"
  BmpFacts bmp;                            // what its header says, and the verdict on it
  bool isPng = false;                      // it starts with PNG's signature, whatever its name
  PngFacts png;                            // what its chunks before the pixels say, and the verdict

  OutputPlan output;
  std::optional<FourthByteSource> fourthByte;  // none where the plan stopped before deciding
  std::optional<std::uint8_t> givenFourthByte;
  bool recolour = false;
  std::string findColour;
  std::string replacementColour;

  // The failure the conversion stops with before it writes anything; none
  // when it converts. (Failures that only the pixels can show, such as a
  // palette index beyond the palette or a pipe that ends early, come while
  // they are read.)
  std::optional<Failure> stop;
};

// Opens and reads the BMP file at `fields.path` as far as its header (and,
// for run-length pixels, its whole stream), or the PNG file as far as its
// pixels (and on a disk, its chunks' lengths to the end), and looks at what stands at the
// output name in `outputFolder`, exactly as RemoveHeader does, and says what
// it would do; nothing is written. A file that cannot be opened or read
// throws its Failure.
RemoveHeaderPlan PlanRemoveHeader(const RemoveHeaderFields& fields, std::string_view outputFolder = {});

}  // namespace tarvo
