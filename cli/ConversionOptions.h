#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tarvo/AddHeader.h"
#include "tarvo/RemoveHeader.h"

namespace tarvo {

// What the command line's options say about a conversion: the same for
// `info`, which shows what the conversion with these options would do.
struct ConversionOptions {
  std::string width;
  std::string height;
  bool guessSize = false;
  bool recolour = false;
  std::string findColour;
  std::string replacementColour;
  std::optional<std::uint8_t> fourthByte;
  std::string outputFolder;  // empty: the current directory
  PictureFormat format = PictureFormat::kBmp;  // what add header writes

  AddHeaderFields ForAddHeader(const std::string& file) const;
  RemoveHeaderFields ForRemoveHeader(const std::string& file) const;
};

}  // namespace tarvo
