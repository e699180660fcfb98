// Names for what a BMP header holds, as messages and `info` show them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarvo {

// Colour masks as a text: "red 00FF0000, green 0000FF00, blue 000000FF",
// then ", alpha FF000000" where there is an alpha mask.
std::string MasksText(const std::array<std::uint32_t, 4>& masks);

// The name of the BMP version an information header of `size` bytes
// belongs to ("BITMAPV5HEADER"); empty for a size no version has.
std::string InfoHeaderName(std::uint32_t size);

// The compression field's name ("BI_RGB", "RLE8", "JPEG" …, or its number).
std::string CompressionName(std::uint32_t compression);

}  // namespace tarvo
