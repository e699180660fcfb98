#include "texts/FailureText.h"

#include <exception>

#include "tarvo/AddHeader.h"
#include "tarvo/ResultCodes.h"
#include "texts/BmpWords.h"

namespace tarvo {
namespace {

using std::to_string;

// What a refusal of a BMP file asks the user to do.
const std::string kSaveAs32Bit = "save the picture as a 32-bit BMP with 8 bits each for blue, green, red and alpha";
const std::string kSaveAgain = "save the picture again";
const std::string kChooseBmp = "choose the BMP file of the picture";

struct RefusalWords {
  Refusal refusal;
  std::string (*words)(const Failure&, Audience);
};

// "24 bits a pixel", with what else says how the pixels are kept.
std::string BitsAPixel(const BmpFacts& bmp) {
  std::string bits = to_string(bmp.bitsPerPixel) + " bits a pixel";
  if (bmp.bitsPerPixel == 16 || bmp.bitsPerPixel == 32) bits += " and no alpha mask";
  if (bmp.compression == compression::kRle8 || bmp.compression == compression::kRle4) {
    bits += ", compressed " + CompressionName(bmp.compression);
  }
  return bits;
}

std::string NoFourthByte(const Failure& f, Audience audience) {
  std::string size = "exactly " + to_string(f.bmp().rawBytes) + " bytes";
  if (f.size()) size += "; the file there holds " + to_string(*f.size());
  std::string text = "A BMP file with " + BitsAPixel(f.bmp()) +
                     " has no fourth byte for the raw pixels: keep the exported BIN file of this picture at " +
                     f.subject() + " (" + size + "), " + (audience == Audience::kCommandLine ? "" : "or ") +
                     kSaveAs32Bit;
  if (audience == Audience::kCommandLine) text += ", or give every pixel one with --fourth-byte (such as --fourth-byte FF)";
  return text;
}

// Every refusal's message: what is wrong, then what to do about it.
const RefusalWords kRefusals[] = {
    {Refusal::kOutputIsInput,
     [](const Failure& f, Audience) {
       return "Output would overwrite the input file " + f.subject() + "; choose another output folder";
     }},
    {Refusal::kPictureTooLarge,
     [](const Failure&, Audience) {
       return "Picture too large for a BMP file: at most " + to_string(kMaxPictureBytes) + " pixel bytes fit";
     }},
    {Refusal::kReplacementTooShort,
     [](const Failure& f, Audience) {
       return "Replacement colour has fewer than six hexadecimal digits: '" + f.subject() + "' gives " +
              to_string(f.subject().size() / 2) + " bytes, a pixel needs 3";
     }},
    {Refusal::kNoTemporaryName,
     [](const Failure&, Audience) {
       return std::string("Cannot make a temporary file in the output folder: too many names taken");
     }},
    {Refusal::kEmptyFile, [](const Failure&, Audience) { return "Not a BMP file: the file is empty; " + kChooseBmp; }},
    {Refusal::kNotBmp,
     [](const Failure&, Audience) { return "Not a BMP file: it does not start with \"BM\"; " + kChooseBmp; }},
    {Refusal::kHeaderTruncated,
     [](const Failure&, Audience) { return "A truncated BMP file: it ends inside its header; " + kSaveAgain; }},
    {Refusal::kOs2Header,
     [](const Failure& f, Audience) {
       return "An OS/2 BMP file (" + to_string(f.bmp().infoHeaderSize) +
              "-byte information header): save the picture as a Windows 32-bit BMP with 8 bits each for "
              "blue, green, red and alpha";
     }},
    {Refusal::kUnknownHeaderSize,
     [](const Failure& f, Audience) {
       return "A BMP file with an information header of " + to_string(f.bmp().infoHeaderSize) +
              " bytes, which no known BMP version has: " + kSaveAs32Bit;
     }},
    {Refusal::kPlanes,
     [](const Failure& f, Audience) {
       return "A damaged BMP file: it declares " + to_string(f.bmp().planes) + " colour planes where a BMP has 1; " +
              kSaveAgain;
     }},
    {Refusal::kEmbeddedImage,
     [](const Failure& f, Audience) {
       return "A BMP file with a " + CompressionName(f.bmp().compression) + " picture inside: " + kSaveAs32Bit +
              ", uncompressed";
     }},
    {Refusal::kBitsPerPixel,
     [](const Failure& f, Audience) {
       const BmpFacts& bmp = f.bmp();
       std::string kind = "A BMP file with " + to_string(bmp.bitsPerPixel) + " bits a pixel";
       if (bmp.compression != compression::kRgb && bmp.compression != compression::kBitfields) {
         kind += ", compressed " + CompressionName(bmp.compression);
       }
       return kind + ": " + kSaveAs32Bit;
     }},
    {Refusal::kCompressed,
     [](const Failure& f, Audience) {
       return "A compressed BMP file (" + CompressionName(f.bmp().compression) + "): " + kSaveAs32Bit +
              ", uncompressed";
     }},
    {Refusal::kMasksTruncated,
     [](const Failure&, Audience) { return "A truncated BMP file: it ends inside its colour masks; " + kSaveAgain; }},
    {Refusal::kMasksNotWholeBytes,
     [](const Failure& f, Audience) {
       return "A 32-bit BMP file whose colour masks do not each cover a whole byte of its own (" +
              MasksText(f.bmp().masks.value_or(std::array<std::uint32_t, 4>{})) + "): " + kSaveAs32Bit;
     }},
    {Refusal::kNoPicture,
     [](const Failure& f, Audience) {
       return "A damaged BMP file: width " + to_string(f.bmp().width) + " and height " + to_string(f.bmp().height) +
              " describe no picture; " + kSaveAgain;
     }},
    {Refusal::kPixelsInsideHeader,
     [](const Failure& f, Audience) {
       return "A damaged BMP file: its pixels would start at offset " + to_string(f.bmp().pixelOffset) +
              ", inside its " + to_string(f.bmp().headerBytes) + "-byte header; " + kSaveAgain;
     }},
    {Refusal::kPixelsTruncated,
     [](const Failure& f, Audience) {
       const BmpFacts& bmp = f.bmp();
       return "A truncated BMP file: its header describes " + to_string(bmp.pixelBytes) +
              " bytes of pixels from offset " + to_string(bmp.pixelOffset) + ", but the file ends after " +
              to_string(bmp.fileSize.value_or(0)) + " bytes; " + kSaveAgain;
     }},
    {Refusal::kPixelsEndEarly,
     [](const Failure& f, Audience) {
       return "A truncated BMP file: it ends " + to_string(f.bmp().pixelBytesRead) + " bytes into its " +
              to_string(f.bmp().pixelBytes) + " bytes of pixels; " + kSaveAgain;
     }},
    {Refusal::kMasksNotContiguous,
     [](const Failure& f, Audience) {
       return "A 16-bit BMP file whose colour masks are not each one run of bits of their own within the pixel (" +
              MasksText(f.bmp().masks.value_or(std::array<std::uint32_t, 4>{})) + "): " + kSaveAs32Bit;
     }},
    {Refusal::kRunLengthTopDown,
     [](const Failure&, Audience) {
       return "A damaged BMP file: run-length pixels with the rows stored top to bottom, which BMP does not allow; " +
              kSaveAgain;
     }},
    {Refusal::kPaletteTruncated,
     [](const Failure&, Audience) { return "A truncated BMP file: it ends inside its palette; " + kSaveAgain; }},
    {Refusal::kRunLengthEndsEarly,
     [](const Failure&, Audience) {
       return "A truncated BMP file: its run-length pixels end before the picture does; " + kSaveAgain;
     }},
    {Refusal::kRunPastPicture,
     [](const Failure&, Audience) {
       return "A damaged BMP file: its run-length pixels go past the edge of the picture; " + kSaveAgain;
     }},
    {Refusal::kPaletteIndex,
     [](const Failure& f, Audience) {
       return "A damaged BMP file: a pixel names colour " + to_string(f.bmp().paletteIndex) + " of a palette of " +
              to_string(f.bmp().paletteColours) + "; " + kSaveAgain;
     }},
    {Refusal::kNoFourthByte, NoFourthByte},
    {Refusal::kBottomUpFromPipe,
     [](const Failure&, Audience) {
       return std::string(
           "A BMP file with its rows stored bottom to top cannot be read from a pipe: give the saved file itself");
     }},
};

std::string RefusalMessage(const Failure& failure, Audience audience) {
  for (const RefusalWords& row : kRefusals) {
    if (row.refusal == failure.refusal()) return row.words(failure, audience);
  }
  return "Refused (" + to_string(failure.code()) + ")";
}

}  // namespace

std::string IoErrorMessage(int code) {
  switch (code) {
    case result::kFileNotFound: return "File not found";
    case result::kPathNotFound: return "Invalid filename";
    case result::kTooManyOpenFiles: return "Too many open files";
    case result::kAccessDenied: return "File access denied";
    default: return "I/O error " + to_string(code);
  }
}

std::string FailureMessage(const Failure& failure, Audience audience) {
  switch (failure.kind()) {
    case FailureKind::kIo: return IoErrorMessage(failure.code());
    case FailureKind::kNotAnInteger: return "'" + failure.subject() + "' is not a valid integer value";
    case FailureKind::kRefused: return RefusalMessage(failure, audience);
  }
  return failure.what();
}

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
    text += '.';
  }
  return text;
}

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
