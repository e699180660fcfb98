#include "BmpFiles.h"

#include <cstdlib>

#include "TestFiles.h"
#include "bmp/BmpLayout.h"

namespace tarvo::testing {
namespace {

void Put32(std::string& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void Put16(std::string& bytes, std::uint16_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>(value >> 8);
}

int ByteOf(std::uint32_t mask) {
  for (int i = 0; i < 4; ++i) {
    if (mask == 0xFFu << (8 * i)) return i;
  }
  return -1;
}

}  // namespace

std::string MakeBmp(const SavedLayout& layout, const std::string& raw) {
  const bool bitfields = layout.compression == 3 || layout.compression == 6;
  const std::size_t masksAfter =
      layout.infoHeaderSize == 40 && bitfields ? (layout.compression == 6 ? 16 : 12) : 0;
  const std::uint32_t offset =
      static_cast<std::uint32_t>(14 + layout.infoHeaderSize + masksAfter + layout.gapBytes);
  const std::size_t rowBytes = static_cast<std::size_t>(std::abs(layout.width)) * 4;
  const std::size_t rows = static_cast<std::size_t>(std::abs(layout.height));

  // Where each raw byte (blue, green, red, fourth) goes in a stored pixel.
  int target[4] = {0, 1, 2, 3};
  const int blue = ByteOf(layout.masks[2]), green = ByteOf(layout.masks[1]), red = ByteOf(layout.masks[0]);
  const int alpha = layout.masks[3] != 0 ? ByteOf(layout.masks[3]) : 6 - blue - green - red;
  const bool wholeBytes = blue >= 0 && green >= 0 && red >= 0 && alpha >= 0 && alpha <= 3 &&
                          blue + green + red + alpha == 6 && blue != green && green != red && red != blue;
  if (bitfields && wholeBytes) {  // other masks (to be refused) leave the bytes in their order
    target[0] = blue;
    target[1] = green;
    target[2] = red;
    target[3] = alpha;
  }
  std::string pixels(raw.size(), '\0');
  for (std::size_t row = 0; row < rows && rowBytes > 0; ++row) {
    const std::size_t stored = layout.height > 0 ? rows - 1 - row : row;
    for (std::size_t at = 0; at < rowBytes; at += 4) {
      for (int i = 0; i < 4; ++i) {
        pixels[stored * rowBytes + at + static_cast<std::size_t>(target[i])] = raw[row * rowBytes + at + i];
      }
    }
  }

  std::string file = "BM";
  Put32(file, static_cast<std::uint32_t>(offset + pixels.size() + layout.after.size()));
  Put32(file, 0);
  Put32(file, offset);
  std::string info;
  Put32(info, layout.infoHeaderSize);
  Put32(info, static_cast<std::uint32_t>(layout.width));
  Put32(info, static_cast<std::uint32_t>(layout.height));
  Put16(info, layout.planes);
  Put16(info, layout.bitsPerPixel);
  Put32(info, layout.compression);
  Put32(info, static_cast<std::uint32_t>(pixels.size()));
  Put32(info, 2835);
  Put32(info, 2835);
  Put32(info, 0);
  Put32(info, 0);
  for (std::size_t i = 0; info.size() < layout.infoHeaderSize && i < 4; ++i) Put32(info, layout.masks[i]);
  if (layout.infoHeaderSize >= 108 && info.size() < layout.infoHeaderSize) Put32(info, 0x73524742);  // 'sRGB'
  info.resize(layout.infoHeaderSize, '\0');
  file += info;
  for (std::size_t i = 0; i < masksAfter / 4; ++i) Put32(file, layout.masks[i]);
  file.append(layout.gapBytes, '\x5A');
  return file + pixels + layout.after;
}

std::string AsAddHeaderWrites(std::int32_t width, std::int32_t height, const std::string& pixels) {
  return BmpHeader(width, height, static_cast<std::uint32_t>(pixels.size())) + pixels +
         std::string(kTrailerSize, '\0');
}

std::string MarkedPixels(std::size_t count, std::size_t every, std::uint32_t seed) {
  std::string pixels = SomeBytes(count * kBytesPerPixel, seed);
  for (std::size_t i = 0; i < count; i += every) pixels.replace(i * kBytesPerPixel, 3, "\xFE\xFE\xFE");
  return pixels;
}

std::string Recoloured(std::string pixels, std::string_view find, std::string_view replacement) {
  for (std::size_t i = 0; i + kBytesPerPixel <= pixels.size(); i += kBytesPerPixel) {
    if (pixels.compare(i, 3, find) == 0) pixels.replace(i, 3, replacement.substr(0, 3));
  }
  return pixels;
}

}  // namespace tarvo::testing
