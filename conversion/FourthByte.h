#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "bmp/BmpFormat.h"
#include "bmp/PixelDecoder.h"
#include "files/FileObject.h"
#include "tarvo/FileFacts.h"

namespace tarvo {

// The raw file a conversion's output would replace, when it holds exactly
// the picture's raw bytes: the export from the firmware resource editor,
// which holds the fourth bytes a picture without them lacks.
struct ExportAtOutput {
  std::string path;                  // the file the output name designates (its links followed)
  std::optional<std::uint64_t> size; // its size; none where no file stands there
  bool fits = false;                 // exactly the picture's raw bytes
};
ExportAtOutput LookAtOutput(const std::string& outputPath, std::uint64_t rawBytes);

// Where the picture's fourth byte comes from when none is given: the
// picture's own, else the export when `exportFits`, else the byte a 32-bit
// file stores; else nowhere.
FileFacts::FourthByte FourthByteSource(const BmpFormat& format, bool exportFits);

// Where the raw pixels' fourth byte comes from, for a picture that carries
// none: in this order, the byte given (the command line's --fourth-byte)
// in every pixel; the export at the output name, pixel for pixel, read as
// a stream beside the picture; the byte a 32-bit file stores; else the
// picture is refused, before anything is written.
class FourthByte {
 public:
  FourthByte(const BmpFormat& format, std::optional<std::uint8_t> given, const std::string& outputPath);

  // Whether the pixels need their fourth bytes set (by the decoder).
  bool Fills() const { return given_.has_value() || export_.has_value(); }
  // How a decoder gives its pixels their fourth bytes: the byte given, or
  // the export's (NextExport).
  FourthBytes DecoderFourthBytes() const;
  std::uint8_t Given() const { return given_.value_or(0); }
  bool FromExport() const { return export_.has_value(); }
  // Where the export is read ahead, in reads of up to `capacity` bytes.
  void UseBuffer(char* buffer, std::size_t capacity);
  // The export's next `count` pixels (at most a buffer's worth).
  const char* NextExport(std::size_t count);
  // Done with the export, before the output replaces it (Windows replaces
  // no file another handle has open).
  void Close();

 private:
  BmpFacts facts_;
  std::string outputPath_;
  std::optional<std::uint8_t> given_;
  std::optional<FileObject> export_;
  char* buffer_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t bufferedAt_ = 0;   // the next export byte to give
  std::size_t bufferedEnd_ = 0;  // after the last one read
};

}  // namespace tarvo
