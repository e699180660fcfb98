/*
 * Turns the chunks around the pixels into a PngFormat and refuses a file whose chunks break the
 * rules. ReadPngHeader works forwards through a ChunkReader and stops inside the first IDAT,
 * having filled in the size, palette and transparency that decoding relies on. FollowPngChunks
 * instead hops from one chunk header to the next by offset, leaving the reader's position out of
 * it. JudgeLaterChunk holds the rules for chunks after the first IDAT, which the hop and the
 * Inflater's final pass share.
 */
#include "png/PngFormat.h"

#include <algorithm>

#include "png/Adam7.h"
#include "png/PngLayout.h"
#include "tarvo/Layouts.h"

namespace tarvo::png {
namespace {

// Deflate makes at most 258 bytes of one match of 2 bits or more: no zlib
// stream inflates to more than about 1032 times its size.
constexpr std::uint64_t kMostInflatedPerByte = 1032;

// The bit depths each colour type takes.
bool AllowsBitDepth(std::uint8_t colourType, std::uint8_t depth) {
  // The default also turns away the gaps in the numbering, 1 and 5, so later switches on the
  // colour type meet known values only.
  switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
  }
}

std::uint16_t BigEndian16(const std::string& data, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) << 8 | static_cast<unsigned char>(data[at + 1]));
}

void ReadHeaderChunk(ChunkReader& chunks, PngFormat& format) {
  chunks.NextChunk();
  if (chunks.type() != kHeader) chunks.Refuse(Refusal::kPngChunkMissing, kHeader);
  // Checked before ReadData, which would otherwise gather as many bytes as the file claims; it
  // also makes bytes[0] to bytes[12] below valid.
  if (chunks.length() != kHeaderDataSize) chunks.Refuse(Refusal::kPngChunkLength);
  const std::string data = chunks.ReadData();
  // The CRC comes before the fields are judged, so a damaged IHDR is reported as a bad CRC and not
  // as out of range.
  chunks.FinishChunk();
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  format.width = BigEndian32(bytes);
  format.height = BigEndian32(bytes + 4);
  format.bitDepth = bytes[8];
  format.colourType = bytes[9];
  format.compressionMethod = bytes[10];
  format.filterMethod = bytes[11];
  format.interlaceMethod = bytes[12];
  const bool inRange = format.width >= 1 && format.width <= kMaxDimension && format.height >= 1 &&
                       format.height <= kMaxDimension && AllowsBitDepth(format.colourType, format.bitDepth) &&
                       format.compressionMethod == 0 && format.filterMethod == 0 && format.interlaceMethod <= 1;
  if (!inRange) RefusePng(format, Refusal::kPngHeaderOutOfRange, kHeader, chunks.offset());
  // Widened to 64 bits before multiplying: even two sides of 2^31 - 1 at 4 bytes a pixel stay just
  // below 2^64.
  format.rawBytes = std::uint64_t{format.width} * format.height * kBytesPerPixel;
  // Before a pixel is inflated: the raw file could not be written.
  if (format.rawBytes > kMaxPixelBytes) RefusePng(format, Refusal::kPngTooLarge, kHeader, chunks.offset());
}

void ReadPalette(ChunkReader& chunks, PngFormat& format) {
  const bool greyscale = format.colourType == 0 || format.colourType == 4;
  // A palette is refused for grey pictures, when it is the second one, and when tRNS has already
  // come, as tRNS alpha is written into palette entries that must exist by then.
  if (greyscale || format.paletteColours > 0 || format.transparency) chunks.Refuse(Refusal::kPngChunkMisplaced);
  const std::uint32_t entries = chunks.length() / kPaletteEntrySize;
  // An index of bitDepth bits can reach no further: depth 2 allows 4 entries. For RGB pictures the
  // palette is not indexed by pixels, so only the general limit of 256 holds.
  const std::uint32_t most =
      format.colourType == 3 ? std::min<std::uint32_t>(kMaxPaletteEntries, 1u << format.bitDepth) : kMaxPaletteEntries;
  if (chunks.length() % kPaletteEntrySize != 0 || entries == 0 || entries > most) {
    chunks.Refuse(Refusal::kPngChunkLength);
  }
  const std::string data = chunks.ReadData();
  format.palette.resize(std::size_t{entries} * kBytesPerPixel);
  // PLTE stores red first, raw pixels blue first: the entry 10 20 30 becomes 30 20 10 FF.
  for (std::size_t i = 0; i < entries; ++i) {
    format.palette[4 * i] = data[3 * i + 2];
    format.palette[4 * i + 1] = data[3 * i + 1];
    format.palette[4 * i + 2] = data[3 * i];
    format.palette[4 * i + 3] = '\xff';
  }
  format.paletteColours = entries;
}

void ReadTransparency(ChunkReader& chunks, PngFormat& format) {
  if (format.AlphaChannel() || format.transparency) chunks.Refuse(Refusal::kPngChunkMisplaced);
  switch (format.colourType) {
    case 0:
      if (chunks.length() != 2) chunks.Refuse(Refusal::kPngChunkLength);
      break;
    case 2:
      if (chunks.length() != 6) chunks.Refuse(Refusal::kPngChunkLength);
      break;
    default:
      if (format.paletteColours == 0) chunks.Refuse(Refusal::kPngChunkMissing, kPalette);
      if (chunks.length() > format.paletteColours) chunks.Refuse(Refusal::kPngChunkLength);
  }
  const std::string data = chunks.ReadData();
  if (format.colourType == 3) {
    // tRNS may be shorter than the palette: 2 bytes for 5 colours set the alpha of entries 0 and
    // 1, and the other three keep FF.
    for (std::size_t i = 0; i < data.size(); ++i) format.palette[4 * i + 3] = data[i];
  } else {
    // Two bytes of data fill only the grey sample, six fill red, green and blue.
    for (std::size_t i = 0; 2 * i < data.size(); ++i) format.transparentColour[i] = BigEndian16(data, 2 * i);
  }
  format.transparency = true;
}

}  // namespace

unsigned PngFormat::Channels() const {
  switch (colourType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
  }
}

std::uint64_t PngFormat::InflatedBytes() const {
  if (!Interlaced()) return (RowBytes(width) + 1) * height;
  std::uint64_t bytes = 0;
  for (const Adam7Pass& pass : kAdam7) {
    const std::uint32_t passWidth = pass.Width(width);
    // A pass without columns has no filter bytes either, so it must not add one per row. A picture
    // 4 pixels wide has no second pass, which starts at column 4.
    if (passWidth > 0) bytes += (RowBytes(passWidth) + 1) * pass.Height(height);
  }
  return bytes;
}

bool StartsAsPng(std::string_view prefix) { return prefix.starts_with(kSignature.substr(0, kRecognisedBytes)); }

void ReadPngHeader(ChunkReader& chunks, PngFormat& format) {
  chunks.ReadSignature();
  ReadHeaderChunk(chunks, format);
  for (;;) {
    chunks.NextChunk();
    const std::string_view type = chunks.type();
    // Leaves without FinishChunk: the data belongs to the Inflater, which checks this chunk's CRC
    // once it has consumed it.
    if (type == kData) break;
    if (type == kPalette) {
      ReadPalette(chunks, format);
    } else if (type == kTransparency) {
      ReadTransparency(chunks, format);
    } else if (type == kEnd) {
      chunks.Refuse(Refusal::kPngChunkMissing, kData);
    } else if (type == kHeader) {
      chunks.Refuse(Refusal::kPngChunkMisplaced);
    } else if (IsCritical(type)) {
      chunks.Refuse(Refusal::kPngUnknownCritical);
    } else {
      // Or-ed in, so that a later chunk of another type does not clear what was noted.
      format.gamma |= type == kGamma;
      format.chromaticity |= type == kChromaticity;
      format.standardRgb |= type == kStandardRgb;
      format.iccProfile |= type == kIccProfile;
      format.animated |= type == kAnimationControl;
    }
    chunks.FinishChunk();
  }
  // Can be decided only now, since PLTE may stand anywhere between IHDR and the first IDAT.
  if (format.colourType == 3 && format.paletteColours == 0) chunks.Refuse(Refusal::kPngChunkMissing, kPalette);
}

bool JudgeLaterChunk(std::string_view type, bool afterData, PngFormat& format, std::uint64_t offset) {
  if (type == kEnd) return true;
  if (type == kData) {
    if (afterData) RefusePng(format, Refusal::kPngChunkMisplaced, type, offset);  // IDATs apart
  } else if (type == kHeader || type == kPalette || type == kTransparency) {
    RefusePng(format, Refusal::kPngChunkMisplaced, type, offset);
  } else if (IsCritical(type)) {
    RefusePng(format, Refusal::kPngUnknownCritical, type, offset);
  }
  return false;
}

// firstData is the offset of the IDAT's data, not of its length field: with 41 and a length of
// 100, the next chunk starts at 145.
void FollowPngChunks(FileObject& input, std::uint64_t firstData, std::uint32_t length, PngFormat& format) {
  const std::uint64_t fileSize = static_cast<std::uint64_t>(input.Size());
  std::uint64_t next = firstData + length + kCrcSize;
  format.compressedBytes = length;
  bool afterData = false;
  for (;;) {
    unsigned char header[kChunkHeaderSize];
    std::size_t got = 0;
    while (got < sizeof header) {
      const std::size_t part = input.BlockReadAt(header + got, sizeof header - got, next + got);
      // A read may give fewer bytes than asked for, hence the loop; zero means the file ends
      // within a chunk header.
      if (part == 0) RefusePng(format, Refusal::kPngTruncated, {}, fileSize);
      got += part;
    }
    const std::string_view type(reinterpret_cast<const char*>(header) + 4, 4);
    const std::uint32_t chunkLength = BigEndian32(header);
    if (!IsChunkType(type)) RefusePng(format, Refusal::kPngChunkLength, {}, next);
    if (chunkLength > kMaxChunkLength) RefusePng(format, Refusal::kPngChunkLength, type, next);
    // Stays set once another chunk has come, and is updated before judging, so an IDAT after a gap
    // is refused.
    afterData |= type != kData;
    const bool last = JudgeLaterChunk(type, afterData, format, next);
    if (!afterData) format.compressedBytes += chunkLength;
    next += kChunkHeaderSize + chunkLength + kCrcSize;
    // The data is never read here, so only this comparison notices a chunk running past the end.
    // One that ends exactly at the file's end passes.
    if (next > fileSize) RefusePng(format, Refusal::kPngTruncated, type, fileSize);
    if (last) break;
  }
  // Dividing rounds down in the file's favour: 10 compressed bytes are refused only from 11352
  // inflated bytes on, which is 11 x 1032.
  if (format.InflatedBytes() / kMostInflatedPerByte > format.compressedBytes) {
    RefusePng(format, Refusal::kPngZlib, kData, firstData);
  }
}

}  // namespace tarvo::png
