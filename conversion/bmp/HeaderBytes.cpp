/*
 * Grows the header in steps, since the bytes read so far can show that more are needed.
 */
#include "bmp/HeaderBytes.h"

#include "bmp/BmpFormat.h"

namespace tarvo {

std::string ReadHeaderBytes(FileObject& input) {
  std::string header;
  for (std::size_t needed = BmpHeaderBytesNeeded(header); header.size() < needed;
       needed = BmpHeaderBytesNeeded(header)) {
    char bytes[kMaxBmpHeaderBytes];
    // Fits the buffer, as needed never exceeds kMaxBmpHeaderBytes.
    const std::size_t got = input.BlockRead(bytes, needed - header.size());
    if (got == 0) break;
    header.append(bytes, got);
  }
  return header;
}

}  // namespace tarvo
