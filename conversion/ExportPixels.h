#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "files/FileObject.h"
#include "tarvo/Failure.h"

namespace tarvo {

// The raw file a conversion's output replaces, when it holds exactly the
// picture's raw bytes: the export from the firmware resource editor, whose
// pixels give the fourth bytes a picture without them lacks. Read as a
// stream beside the picture, pixel for pixel.
class ExportPixels {
 public:
  // The refusal when the export turns out shorter than it was, given the
  // size it has then.
  using ShortExport = std::function<Failure(std::uint64_t sizeThere)>;

  // `export` is open for reading.
  ExportPixels(FileObject& file, ShortExport refusal);

  // Where the export is read ahead, in reads of up to `capacity` bytes.
  void UseBuffer(char* buffer, std::size_t capacity);
  // The export's next `count` pixels (at most a buffer's worth).
  const char* Next(std::size_t count);

 private:
  FileObject& file_;
  ShortExport refusal_;
  char* buffer_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t bufferedAt_ = 0;   // the next export byte to give
  std::size_t bufferedEnd_ = 0;  // after the last one read
};

}  // namespace tarvo
