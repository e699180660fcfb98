/*
 * Puts the numbers of a BMP header into words for messages and reports: masks become hexadecimal
 * text, header sizes and compression values become names. The functions are independent of each
 * other and keep no state, and a value they do not know gets a fallback, not an error.
 */
#include "texts/BmpWords.h"

#include <cstdio>

#include "tarvo/BmpFacts.h"

namespace tarvo {
namespace {

// Eight digits and the terminating NUL fill the 9 chars exactly.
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

// A size without a case gives an empty string, so callers must test for it before putting the name
// in brackets. CompressionName falls back to the number instead.
std::string InfoHeaderName(std::uint32_t size) {
  switch (size) {
    case info_header::kCore: return "OS/2 BITMAPCOREHEADER";
    case info_header::kOs2Short:
    case info_header::kOs2: return "OS/2 2.x";
    case info_header::kV1: return "BITMAPINFOHEADER";
    case info_header::kV2: return "BITMAPV2INFOHEADER";
    case info_header::kV3: return "BITMAPV3INFOHEADER";
    case info_header::kV4: return "BITMAPV4HEADER";
    case info_header::kV5: return "BITMAPV5HEADER";
    default: return "";
  }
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
    case compression::kCmyk: return "CMYK";
    case compression::kCmykRle8: return "CMYK RLE8";
    case compression::kCmykRle4: return "CMYK RLE4";
    default: return "compression " + std::to_string(value);
  }
}

}  // namespace tarvo
