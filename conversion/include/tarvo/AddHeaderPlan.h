// Every decision add header makes, in the order it makes them, before any
// output exists. The conversion carries out this plan and decides nothing
// new; `info` shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tarvo/AddHeader.h"
#include "tarvo/Failure.h"
#include "tarvo/OutputPlan.h"
#include "tarvo/SizeGuess.h"

namespace tarvo {

struct AddHeaderPlan {
  std::string inputPath;
  std::optional<std::uint64_t> inputSize;  // none for a pipe: its bytes are counted as they are copied
  std::int32_t width = 0;                  // as parsed, once both fields are integers, or as guessed
  std::int32_t height = 0;
  std::optional<SizeGuess> guess;          // where the size was to come from the pixels
  std::uint64_t pixelBytes = 0;            // width x height x 4, when that is no negative count
  PictureFormat format = PictureFormat::kBmp;
  // A PNG: with alpha from the fourth bytes, or RGB alone when every fourth
  // byte is 00 (such a picture would open fully transparent; remove header
  // takes the fourth bytes back from the raw file at its output name). A
  // pipe cannot be read twice: it gets alpha.
  bool pngAlpha = true;

  OutputPlan output;

  // How the conversion ends without failing: kHeaderAdded, or
  // kSizeMismatch when the file is not width x height x 4 bytes (a pipe
  // shows that only once read).
  Outcome outcome = Outcome::kHeaderAdded;
  // The failure the conversion stops with before it writes anything.
  std::optional<Failure> stop;
};

// Opens the raw pixel file at `fields.path`, parses the fields and looks at
// what stands at the output name in `outputFolder`, exactly as AddHeader
// does, and says what it would do; nothing is read or written. A file that
// cannot be opened throws its Failure.
AddHeaderPlan PlanAddHeader(const AddHeaderFields& fields, std::string_view outputFolder = {});

}  // namespace tarvo
