#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarvo {

// What a raw pixel file's fourth bytes are: how many different values its
// pixels have, and the one there is when just one.
struct FourthByteSurvey {
  std::uint32_t distinctValues = 0;
  std::uint8_t onlyValue = 0;
};

// Reads the file at `path` whole. None for an empty file, a pipe, or a size
// that is not a whole number of 4-byte pixels. Failures to open or read it
// throw Failure.
std::optional<FourthByteSurvey> SurveyFourthBytes(const std::string& path);

}  // namespace tarvo
