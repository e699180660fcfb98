#pragma once

#include <cstddef>
#include <memory>

#include "png/ChunkReader.h"
#include "png/PngFormat.h"

namespace tarvo::png {

// The zlib stream of a PNG file's IDAT chunks, inflated on demand. The
// chunk reader stands in the first IDAT's data; the stream is read from one
// IDAT into the next, each checked by its CRC.
class Inflater {
 public:
  Inflater(ChunkReader& chunks, PngFormat& format);
  ~Inflater();
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // Fills `into` with the next `count` inflated bytes; a stream that is
  // damaged, or ends first, is refused (kPngZlib).
  void Read(unsigned char* into, std::size_t count);
  // Refuses the pixels the stream gave: as a bad CRC when the IDAT they
  // came from does not match its CRC (a damaged byte shows first where it
  // is inflated), else for `refusal`.
  [[noreturn]] void RefuseData(Refusal refusal);
  // Once every row has been read: reads the rest of the IDATs and the
  // chunks after them up to IEND, judging each.
  void Finish();

 private:
  // The next compressed bytes; empty once the IDATs end.
  bool NextInput();

  struct Stream;
  ChunkReader& chunks_;
  PngFormat& format_;
  std::unique_ptr<Stream> stream_;
  bool inData_ = true;  // the chunk reader stands in an IDAT
  bool ended_ = false;  // the zlib stream has ended
};

}  // namespace tarvo::png
