#include "texts/BmpWords.h"

#include <cstdio>

#include "tarvo/BmpFacts.h"

namespace tarvo {
namespace {

std::string Hex(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
  return text;
}

}  // namespace

std::string MasksText(const std::array<std::uint32_t, 4>& masks) {
  std::string text = "red " + Hex(masks[0]) + ", green " + Hex(masks[1]) + ", blue " + Hex(masks[2]);
  if (masks[3] != 0) text += ", alpha " + Hex(masks[3]);
  return text;
}

std::string CompressionName(std::uint32_t value) {
  switch (value) {
    case compression::kRgb: return "BI_RGB";
    case compression::kRle8: return "RLE8";
    case compression::kRle4: return "RLE4";
    case compression::kBitfields: return "BI_BITFIELDS";
    case compression::kJpeg: return "JPEG";
    case compression::kPng: return "PNG";
    case compression::kAlphaBitfields: return "BI_ALPHABITFIELDS";
    case 11: return "CMYK";
    case 12: return "CMYK RLE8";
    case 13: return "CMYK RLE4";
    default: return "compression " + std::to_string(value);
  }
}

}  // namespace tarvo
