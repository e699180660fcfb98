// Why a conversion is refused. Nothing has been written when it is raised.
#pragma once

namespace tarvo {

enum class Refusal {
  // The output.
  kOutputIsInput = 1,    // subject(): the output path, which designates the input file
  kPictureTooLarge,      // more pixel bytes than a BMP's 32-bit size fields hold
  kReplacementTooShort,  // subject(): a replacement colour text of fewer than three bytes
  kNoTemporaryName,      // every temporary name tried in the output folder was taken
  kSizeUnsure,           // the pixels do not make the picture's size sure; sizeGuess() says why
  // The BMP file; bmp() holds what its header says.
  kEmptyFile,
  kNotBmp,                // no "BM" in front
  kHeaderTruncated,       // the file ends inside its header
  kOs2Header,             // an OS/2 2.x information header
  kUnknownHeaderSize,     // an information header size no BMP version has
  kPlanes,                // not one colour plane
  kEmbeddedImage,         // a JPEG or PNG picture inside
  kBitsPerPixel,          // a number of bits a pixel no BMP file has
  kCompressed,            // a compression this number of bits does not take
  kMasksTruncated,        // the file ends inside the masks after its header
  kMasksNotWholeBytes,    // 32 bits: colour masks that do not each cover a whole byte of their own
  kMasksNotContiguous,    // 16 bits: colour masks that are not each one run of bits of their own
  kNoPicture,             // a width or height that describes no picture
  kRunLengthTopDown,      // run-length pixels with rows stored top to bottom
  kPixelsInsideHeader,    // a pixel offset inside the header
  kPaletteTruncated,      // the file ends inside its palette
  kPixelsTruncated,       // the file is shorter than the pixels its header describes
  kBottomUpFromPipe,      // rows stored bottom to top, given through a pipe
  kPixelsEndEarly,        // the file ended while its pixels were read (pixelBytesRead)
  kRunLengthEndsEarly,    // the run-length pixels end before the picture does
  kRunPastPicture,        // a run or a move of the run-length pixels goes past the picture
  kPaletteIndex,          // a pixel names a colour beyond the palette (paletteIndex)
  kNoFourthByte,          // the picture has no fourth byte and nothing gives it; subject(): the output
                          // path, size(): the size of the file there, if any
  // The PNG file; png() holds what its chunks say, and chunk and offset where the damage is.
  kPngSignature,          // "\x89PNG" in front, but not the rest of the signature (a text-mode copy)
  kPngCrc,                // a chunk whose CRC does not match its bytes
  kPngTruncated,          // the file ends before its IEND chunk
  kPngHeaderOutOfRange,   // IHDR's fields describe no PNG picture
  kPngTooLarge,           // more raw bytes than a raw file may hold (kMaxPixelBytes)
  kPngChunkMissing,       // chunk: a chunk the picture needs (IHDR first, PLTE, IDAT)
  kPngChunkMisplaced,     // chunk: in a place it may not stand (after IDAT, twice, IDATs apart)
  kPngChunkLength,        // chunk: a length it cannot have
  kPngUnknownCritical,    // chunk: a chunk that must be understood and is not
  kPngZlib,               // the compressed pixels are damaged, or end early
  kPngPaletteIndex,       // a pixel names a colour beyond the palette (paletteIndex)
  // Add header's PNG.
  kPngNoPicture,          // subject(): "WxH", a size with no pixels, which no PNG holds
};

}  // namespace tarvo
