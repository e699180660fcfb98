/*
 * Reports what converting a file would do, without writing anything. InspectFile reads the header
 * bytes and branches on the "BM" mark: a file without it may be raw pixels and has its fourth
 * bytes counted, while a BMP goes through DescribeBmp and, unless refused there, JudgeFourthByte.
 * The helpers fill in the same FileFacts. A refusal of the picture is stored in those facts rather
 * than thrown, but failures of the input file are not caught here.
 */
#include <bitset>

#include "FourthByte.h"
#include "bmp/BmpFormat.h"
#include "bmp/HeaderBytes.h"
#include "files/FileObject.h"
#include "files/OutputName.h"
#include "files/OutputPath.h"
#include "files/TransferBlock.h"
#include "tarvo/FileFacts.h"

namespace tarvo {
namespace {

FileFacts::Decoding DecodingOf(const BmpFormat& format) {
  // Comes before the switch because it overrides the coding: pixels whose bytes are kept need no
  // decoding step named.
  if (format.KeepsPixelBytes()) return FileFacts::Decoding::kAsStored;
  switch (format.coding) {
    case PixelCoding::kWords32: return FileFacts::Decoding::kReordered;
    case PixelCoding::kTriples24: return FileFacts::Decoding::kWidened24;
    case PixelCoding::kBitfields16: return FileFacts::Decoding::kBitfields16;
    case PixelCoding::kIndexed: return FileFacts::Decoding::kPalette;
    case PixelCoding::kRunLength8:
    case PixelCoding::kRunLength4: return FileFacts::Decoding::kRunLength;
  }
  return FileFacts::Decoding::kAsStored;
}

// Where remove header would take the fourth byte from, without one given.
void JudgeFourthByte(const BmpFormat& format, FileFacts& facts) {
  ExportAtOutput there;
  try {
    there = LookAtOutput(facts.outputPath, format.rawBytes);
  } catch (const Failure&) {
    // What stands at the output name cannot be read (or replaced): no export to take from.
  }
  // After a caught failure `there` is still empty, as the assignment never ran: there is no size
  // and fits is false, so only the picture itself can supply the byte.
  facts.sizeAtOutput = there.size;
  facts.fourthByte = FourthByteSource(format, there.fits);
  if (facts.fourthByte == FileFacts::FourthByte::kMissing) {
    facts.verdict = FileFacts::Verdict::kRefused;
    facts.refusal = Failure::NoFourthByte(format, facts.outputPath, there.size);
  }
}

// Counts the values of a raw file's fourth bytes: of the bytes `read`
// from its start already, then of the rest.
void CountFourthBytes(std::string_view read, FileObject& input, FileFacts& facts) {
  std::bitset<256> seen;
  std::uint64_t position = 0;  // of the next byte looked at, in the file
  const auto look = [&](const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      // The offset counts from the start of the file, not of the block: after 54 header bytes, i =
      // 1 is file offset 55, and 55 % 4 is 3.
      if ((position + i) % 4 == 3) seen.set(static_cast<unsigned char>(bytes[i]));
    }
    position += count;
  };
  look(read.data(), read.size());
  const TransferBuffer block = MakeTransferBuffer();
  for (std::size_t got; (got = input.BlockRead(block.get(), kTransferBlockSize)) > 0;) look(block.get(), got);
  facts.fourthByteValues = static_cast<std::uint32_t>(seen.count());
  for (unsigned value = 0; value < 256; ++value) {
    if (seen.test(value)) facts.onlyFourthByte = static_cast<std::uint8_t>(value);
  }
}

}  // namespace

FileFacts InspectFile(const std::string& path, std::string_view outputFolder) {
  FileObject input(path);
  input.OpenForReading();
  const std::string header = ReadHeaderBytes(input);
  FileFacts facts;
  // Input that cannot be seeked leaves the size empty; DescribeBmp is then given no size, and the
  // raw count below is skipped.
  if (input.Seekable()) facts.size = static_cast<std::uint64_t>(input.Size());
  // A header shorter than two bytes simply compares unequal, so an empty file counts as not a BMP.
  facts.isBmp = header.substr(0, 2) == "BM";
  facts.outputPath = OutputPath(outputFolder, OutputName(path, kBinExtension));
  if (!facts.isBmp) {
    if (facts.size && *facts.size % 4 == 0 && *facts.size > 0) CountFourthBytes(header, input, facts);
    input.Close();
    return facts;
  }
  input.Close();

  const BmpFormat format = DescribeBmp(header, facts.size);
  facts.header = format;
  switch (format.verdict) {
    case BmpFormat::Verdict::kAsWritten: facts.verdict = FileFacts::Verdict::kAsWritten; break;
    case BmpFormat::Verdict::kConverted: facts.verdict = FileFacts::Verdict::kConverted; break;
    case BmpFormat::Verdict::kRefused:
      facts.verdict = FileFacts::Verdict::kRefused;
      facts.refusal = Failure::RefusedBmp(format.refusal, format);
      // Leaves before the output name is looked at, so bottomUp, decoding and the fourth-byte
      // facts keep their defaults.
      return facts;
  }
  facts.bottomUp = format.bottomUp;
  facts.decoding = DecodingOf(format);
  // Has to follow the switch, since it may turn an accepted verdict into a refusal.
  JudgeFourthByte(format, facts);
  return facts;
}

}  // namespace tarvo
