// What remove header makes of a PNG file's chunks before its pixels:
// IHDR judged, the palette and the transparency read, the colour chunks
// noted. Accepted: every colour type at each bit depth it takes, with or
// without Adam7 interlacing, PLTE and tRNS where they belong, any
// ancillary chunk (gAMA, cHRM, sRGB and iCCP are noted and change nothing;
// acTL is noted and the default image converted). Refused: a damaged
// signature, a bad CRC, a file that ends early, IHDR out of range, a
// picture larger than a raw file may be, chunks missing, out of place or of
// an impossible length, an unknown critical chunk.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/FileObject.h"
#include "png/ChunkReader.h"
#include "tarvo/PngFacts.h"

namespace tarvo::png {

struct PngFormat : PngFacts {
  // The palette as raw pixels (blue, green, red, alpha), alpha from tRNS
  // or FF; paletteColours of them.
  std::string palette;
  // tRNS of a grey or RGB picture: the one transparent colour, as stored
  // (grey, or red, green, blue).
  std::array<std::uint16_t, 3> transparentColour{};

  unsigned Channels() const;
  unsigned BitsPerPixel() const { return Channels() * bitDepth; }
  // Bytes of a row of `pixels` pixels, without its filter byte.
  std::uint64_t RowBytes(std::uint64_t pixels) const { return (pixels * BitsPerPixel() + 7) / 8; }
  // The bytes the IDATs inflate to: every row of the picture, or of each
  // Adam7 pass, with its filter byte.
  std::uint64_t InflatedBytes() const;

  // The data bytes of the IDAT chunks, where FollowPngChunks counted them.
  std::uint64_t compressedBytes = 0;
};

// Whether a file's first bytes say PNG.
bool StartsAsPng(std::string_view prefix);

// Reads the signature and the chunks up to the first IDAT's data, which
// `chunks` is left at, and judges them into `format`; damage is refused
// (Failure::RefusedPng) with `format` saying what and where.
void ReadPngHeader(ChunkReader& chunks, PngFormat& format);

// For a file on a disk: follows the chunks' lengths from the first IDAT
// (at `firstData`, of `length` bytes) to IEND, without reading their data,
// so that a file that ends early or has its chunks out of place is refused
// before anything is written, and so is one whose IDATs are too short to
// inflate to its rows (before a row's memory is taken). CRCs and the pixels
// are checked as they are read.
void FollowPngChunks(FileObject& input, std::uint64_t firstData, std::uint32_t length, PngFormat& format);

// Judges one chunk after the pixels' first IDAT: `afterData` once a chunk
// other than IDAT has come. Returns whether it ends the file.
bool JudgeLaterChunk(std::string_view type, bool afterData, PngFormat& format, std::uint64_t offset);

}  // namespace tarvo::png
