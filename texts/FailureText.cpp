/*
 * Turns a failure into the sentence that the user reads. CurrentExceptionText rethrows the
 * exception being handled; for a Failure, FailureMessage chooses by kind between an I/O text, the
 * text for a bad integer and RefusalMessage, which has a text for each refusal. ErrorBoxText then
 * closes the sentence. The audience is passed down this chain but changes only the advice about a
 * missing fourth byte. Optional facts that a failure does not carry are left out or replaced by
 * defaults, so building a message does not depend on them.
 */
#include "texts/FailureText.h"

#include <exception>

#include "tarvo/Layouts.h"
#include "tarvo/ResultCodes.h"
#include "texts/BmpWords.h"
#include "texts/PngWords.h"
#include "texts/SizeGuessText.h"

namespace tarvo {
namespace {

using std::to_string;

// What a refusal of a BMP file asks the user to do.
const std::string kSaveAs32Bit = "save the picture as a 32-bit BMP with 8 bits each for blue, green, red and alpha";
// These phrases follow a semicolon or colon in a message, hence the small first letter and no full
// stop. They are std::string objects so that a literal can be joined to them with +. That also
// means they are constructed at program start, so no message may be built from another file's
// static initialiser.
const std::string kSaveAgain = "save the picture again";
const std::string kChooseBmp = "choose the BMP file of the picture";
const std::string kSavePngAgain = "save the picture again as PNG or as a 32-bit BMP";

// "its IHDR chunk at offset 8": where in a PNG file the damage is.
std::string PngChunkAt(const PngFacts& png) {
  return "its " + png.chunk + " chunk at offset " + to_string(png.offset);
}

// "24 bits a pixel", with what else says how the pixels are kept.
std::string BitsAPixel(const BmpFacts& bmp) {
  std::string bits = to_string(bmp.bitsPerPixel) + " bits a pixel";
  // Pixels of these two depths have room for alpha bits, so the text adds that the mask for them
  // is lacking. A 24-bit file gives just "24 bits a pixel".
  if (bmp.bitsPerPixel == 16 || bmp.bitsPerPixel == 32) bits += " and no alpha mask";
  // An 8-bit run-length file gives "8 bits a pixel, compressed RLE8".
  if (bmp.compression == compression::kRle8 || bmp.compression == compression::kRle4) {
    bits += ", compressed " + CompressionName(bmp.compression);
  }
  return bits;
}

// Explains that the picture lacks the fourth byte and lists the ways out: keep the exported BIN
// file at the path in f.subject(), or save the picture with alpha. The command line also hears of
// --fourth-byte; other audiences do not, as it is a command-line option.
std::string NoFourthByte(const Failure& f, Audience audience) {
  // Whether f.png() is set decides between PNG and BMP throughout this function. For a BMP file
  // this default value is only a placeholder, and no text is made from it.
  const PngFacts png = f.png().value_or(PngFacts{});
  const std::uint64_t rawBytes = f.png() ? png.rawBytes : f.bmp().rawBytes;
  std::string size = "exactly " + to_string(rawBytes) + " bytes";
  // With 16 raw bytes needed and a file of 12 bytes there, this gives "exactly 16 bytes; the file
  // there holds 12".
  if (f.size()) size += "; the file there holds " + to_string(*f.size());
  const std::string kind = f.png() ? "A PNG file without alpha (" + PngSamplesText(png) + ")"
                                   : "A BMP file with " + BitsAPixel(f.bmp());
  const std::string saveWithAlpha = f.png() ? "save the picture as a PNG with alpha" : kSaveAs32Bit;
  // The "or" belongs before the last choice. With two choices it stands here; on the command line
  // a third follows, which brings its own.
  std::string text = kind + " has no fourth byte for the raw pixels: keep the exported BIN file of this picture at " +
                     f.subject() + " (" + size + "), " + (audience == Audience::kCommandLine ? "" : "or ") +
                     saveWithAlpha;
  if (audience == Audience::kCommandLine) text += ", or give every pixel one with --fourth-byte (such as --fourth-byte FF)";
  return text;
}

// Every refusal's message: what is wrong, then what to do about it. The
// compiler checks that every refusal has one (-Werror=switch).
std::string RefusalMessage(const Failure& f, Audience audience) {
  // Default facts let the PNG cases below read the fields without testing whether the failure
  // carries any.
  const PngFacts png = f.png().value_or(PngFacts{});
  switch (f.refusal()) {
    case Refusal::kOutputIsInput:
      return "Output would overwrite the input file " + f.subject() + "; choose another output folder";
    case Refusal::kPictureTooLarge:
      return "Picture too large for a BMP file: at most " + to_string(kMaxPixelBytes) + " pixel bytes fit";
    case Refusal::kReplacementTooShort:
      // Two digits make a byte and the division drops an odd one: "FF00F" has 5 characters, so 5 /
      // 2 gives 2 bytes.
      return "Replacement colour has fewer than six hexadecimal digits: '" + f.subject() + "' gives " +
      to_string(f.subject().size() / 2) + " bytes, a pixel needs 3";
    case Refusal::kNoTemporaryName:
      return std::string("Cannot make a temporary file in the output folder: too many names taken");
    case Refusal::kSizeUnsure:
      return UnsureSizeMessage(f.sizeGuess().value_or(SizeGuess{}));
    case Refusal::kEmptyFile:
      return "Not a BMP file: the file is empty; " + kChooseBmp;
    case Refusal::kNotBmp:
      return "Not a BMP file: it does not start with \"BM\"; " + kChooseBmp;
    case Refusal::kHeaderTruncated:
      return "A truncated BMP file: it ends inside its header; " + kSaveAgain;
    case Refusal::kOs2Header:
      return "An OS/2 BMP file (" + to_string(f.bmp().infoHeaderSize) +
      "-byte information header): save the picture as a Windows 32-bit BMP with 8 bits each for "
      "blue, green, red and alpha";
    case Refusal::kUnknownHeaderSize:
      return "A BMP file with an information header of " + to_string(f.bmp().infoHeaderSize) +
      " bytes, which no known BMP version has: " + kSaveAs32Bit;
    case Refusal::kPlanes:
      return "A damaged BMP file: it declares " + to_string(f.bmp().planes) + " colour planes where a BMP has 1; " +
      kSaveAgain;
    case Refusal::kEmbeddedImage:
      return "A BMP file with a " + CompressionName(f.bmp().compression) + " picture inside: " + kSaveAs32Bit +
      ", uncompressed";
    case Refusal::kBitsPerPixel: {
      std::string kind = "A BMP file with " + to_string(f.bmp().bitsPerPixel) + " bits a pixel";
      // Names the compression only when it is neither of these two, which store pixels
      // uncompressed. A BI_RGB file of 2 bits a pixel is described by its depth alone.
      if (f.bmp().compression != compression::kRgb && f.bmp().compression != compression::kBitfields) {
        kind += ", compressed " + CompressionName(f.bmp().compression);
      }
      return kind + ": " + kSaveAs32Bit;
    }
    case Refusal::kCompressed:
      return "A compressed BMP file (" + CompressionName(f.bmp().compression) + "): " + kSaveAs32Bit +
      ", uncompressed";
    case Refusal::kMasksTruncated:
      return "A truncated BMP file: it ends inside its colour masks; " + kSaveAgain;
    case Refusal::kMasksNotWholeBytes:
      return "A 32-bit BMP file whose colour masks do not each cover a whole byte of its own (" +
      MasksText(f.bmp().masks.value_or(std::array<std::uint32_t, 4>{})) + "): " + kSaveAs32Bit;
    case Refusal::kNoPicture:
      return "A damaged BMP file: width " + to_string(f.bmp().width) + " and height " + to_string(f.bmp().height) +
      " describe no picture; " + kSaveAgain;
    case Refusal::kPixelsInsideHeader:
      return "A damaged BMP file: its pixels would start at offset " + to_string(f.bmp().pixelOffset) +
      ", inside its " + to_string(f.bmp().headerBytes) + "-byte header; " + kSaveAgain;
    // Judged by the file's size: 100 bytes of pixels from offset 54 need 154 bytes, so a file of
    // 120 is too short. An unknown size prints as 0. The next case reports how many pixel bytes
    // were read before the data ended.
    case Refusal::kPixelsTruncated:
      return "A truncated BMP file: its header describes " + to_string(f.bmp().pixelBytes) +
             " bytes of pixels from offset " + to_string(f.bmp().pixelOffset) + ", but the file ends after " +
             to_string(f.bmp().fileSize.value_or(0)) + " bytes; " + kSaveAgain;
    case Refusal::kPixelsEndEarly:
      return "A truncated BMP file: it ends " + to_string(f.bmp().pixelBytesRead) + " bytes into its " +
      to_string(f.bmp().pixelBytes) + " bytes of pixels; " + kSaveAgain;
    case Refusal::kMasksNotContiguous:
      return "A 16-bit BMP file whose colour masks are not each one run of bits of their own within the pixel (" +
      MasksText(f.bmp().masks.value_or(std::array<std::uint32_t, 4>{})) + "): " + kSaveAs32Bit;
    case Refusal::kRunLengthTopDown:
      return "A damaged BMP file: run-length pixels with the rows stored top to bottom, which BMP does not allow; " +
      kSaveAgain;
    case Refusal::kPaletteTruncated:
      return "A truncated BMP file: it ends inside its palette; " + kSaveAgain;
    case Refusal::kRunLengthEndsEarly:
      return "A truncated BMP file: its run-length pixels end before the picture does; " + kSaveAgain;
    case Refusal::kRunPastPicture:
      return "A damaged BMP file: its run-length pixels go past the edge of the picture; " + kSaveAgain;
    // Palette indices count from 0, so "colour 16 of a palette of 16" is one past the last entry,
    // 15. The PNG case below reads the same way.
    case Refusal::kPaletteIndex:
      return "A damaged BMP file: a pixel names colour " + to_string(f.bmp().paletteIndex) + " of a palette of " +
      to_string(f.bmp().paletteColours) + "; " + kSaveAgain;
    case Refusal::kNoFourthByte:
      return NoFourthByte(f, audience);
    case Refusal::kPngSignature:
      return "A damaged PNG file: the rest of its signature is not PNG's, as when a PNG file is copied as text; " +
             kSavePngAgain;
    case Refusal::kPngCrc:
      return "A damaged PNG file: the CRC of " + PngChunkAt(png) + " does not match its bytes; " + kSavePngAgain;
    // Here the offset serves as the number of bytes the file holds, not as the place of a chunk.
    case Refusal::kPngTruncated:
      return "A truncated PNG file: it ends before its IEND chunk, after " + to_string(png.offset) +
             " bytes; " + kSavePngAgain;
    case Refusal::kPngHeaderOutOfRange:
      return "A damaged PNG file: its IHDR chunk describes no PNG picture (width " + to_string(png.width) +
             ", height " + to_string(png.height) + ", bit depth " + to_string(png.bitDepth) + ", colour type " +
             to_string(png.colourType) + ", compression " + to_string(png.compressionMethod) + ", filter " +
             to_string(png.filterMethod) + ", interlace " + to_string(png.interlaceMethod) + "); " + kSavePngAgain;
    case Refusal::kPngTooLarge:
      return "Picture too large for a raw file: " + to_string(png.width) + " x " + to_string(png.height) +
             " pixels make " + to_string(png.rawBytes) + " bytes, at most " + to_string(kMaxPixelBytes) + " fit";
    // Gives no offset, unlike the cases that use PngChunkAt, because an absent chunk has no place
    // in the file.
    case Refusal::kPngChunkMissing:
      return "A damaged PNG file: it has no " + png.chunk + " chunk where the picture needs one; " +
             kSavePngAgain;
    case Refusal::kPngChunkMisplaced:
      return "A damaged PNG file: " + PngChunkAt(png) + " stands where it may not; " + kSavePngAgain;
    case Refusal::kPngChunkLength:
      // Without a chunk name PngChunkAt would leave a gap in the sentence, so only the offset is
      // given.
      if (png.chunk.empty()) {
        return "A damaged PNG file: what stands at offset " + to_string(png.offset) + " is no chunk; " +
               kSavePngAgain;
      }
      return "A damaged PNG file: " + PngChunkAt(png) + " has a length it cannot have; " + kSavePngAgain;
    case Refusal::kPngUnknownCritical:
      return "A PNG file with a " + png.chunk +
             " chunk, which a reader must understand to show the picture, and this program does not; " +
             kSavePngAgain;
    case Refusal::kPngZlib:
      return "A damaged PNG file: its compressed pixels are damaged or end early; " + kSavePngAgain;
    case Refusal::kPngPaletteIndex:
      return "A damaged PNG file: a pixel names colour " + to_string(png.paletteIndex) + " of a palette of " +
             to_string(png.paletteColours) + "; " + kSavePngAgain;
    case Refusal::kPngNoPicture:
      return "A PNG file holds no picture of " + f.subject() + " pixels: give a width and a height of 1 or more";
    case Refusal::kBottomUpFromPipe:
      return std::string("A BMP file with its rows stored bottom to top cannot be read from a pipe: give the saved file itself");
  }
  // Reached only by a value that has no case above; the number still tells such refusals apart.
  return "Refused (" + to_string(f.code()) + ")";
}

}  // namespace

// A code without a text of its own keeps its number in the message, so that the user can look it
// up.
std::string IoErrorMessage(int code) {
  switch (code) {
    case result::kFileNotFound: return "File not found";
    case result::kPathNotFound: return "Invalid filename";
    case result::kTooManyOpenFiles: return "Too many open files";
    case result::kAccessDenied: return "File access denied";
    default: return "I/O error " + to_string(code);
  }
}

// Returns the message without adding a closing full stop; callers that show it as a sentence pass
// it through ErrorBoxText. The what() text serves only a kind that has no case here.
std::string FailureMessage(const Failure& failure, Audience audience) {
  switch (failure.kind()) {
    case FailureKind::kIo: return IoErrorMessage(failure.code());
    case FailureKind::kNotAnInteger: return "'" + failure.subject() + "' is not a valid integer value";
    case FailureKind::kRefused: return RefusalMessage(failure, audience);
  }
  return failure.what();
}

// Adds a full stop when the last byte sorts after '.' in ASCII, as letters and digits do: "File
// not found" becomes "File not found." A text ending in ')' stays as it is, since ')' sorts before
// '.', and so does one that already ends in a full stop. The casts to unsigned char make the bytes
// of UTF-8 letters count as high values where char is signed. The test for empty must come first,
// because back() needs a character.
std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
    text += '.';
  }
  return text;
}

// Call this only from inside a catch handler: the bare throw rethrows the exception being handled,
// and with none it ends the program through std::terminate. The Failure handler comes first so
// that a Failure gets its full message for the audience, not just its what() text.
std::string CurrentExceptionText(Audience audience) {
  try {
    throw;
  } catch (const Failure& failure) {
    return ErrorBoxText(FailureMessage(failure, audience));
  } catch (const std::exception& error) {
    return ErrorBoxText(error.what());
  } catch (...) {
    return ErrorBoxText("Unknown error");
  }
}

}  // namespace tarvo
