/*
 * Streams an export's pixels, four bytes each, through a buffer the caller lends, so UseBuffer
 * must come before the first Next. A returned pointer holds only until the next call.
 */
#include "ExportPixels.h"

#include <cstring>
#include <utility>


namespace tarvo {

ExportPixels::ExportPixels(FileObject& file, ShortExport refusal) : file_(file), refusal_(std::move(refusal)) {}

void ExportPixels::UseBuffer(char* buffer, std::size_t capacity) {
  buffer_ = buffer;
  capacity_ = capacity;
}

const char* ExportPixels::Next(std::size_t count) {
  const std::size_t bytes = count * 4;
  if (bufferedEnd_ - bufferedAt_ < bytes) {
    // Unread bytes move to the front to stay contiguous with what follows: with 6 left and 8
    // wanted, reading resumes at offset 6.
    std::memmove(buffer_, buffer_ + bufferedAt_, bufferedEnd_ - bufferedAt_);
    bufferedEnd_ -= bufferedAt_;
    bufferedAt_ = 0;
    while (bufferedEnd_ < bytes) {
      const std::size_t got = file_.BlockRead(buffer_ + bufferedEnd_, capacity_ - bufferedEnd_);
      // The export changed size while it was read: there are no fourth bytes for the rest.
      if (got == 0) throw refusal_(static_cast<std::uint64_t>(file_.Size()));
      bufferedEnd_ += got;
    }
  }
  const char* pixels = buffer_ + bufferedAt_;
  bufferedAt_ += bytes;
  return pixels;
}

}  // namespace tarvo
