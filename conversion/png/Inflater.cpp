#include "png/Inflater.h"

#include <zlib.h>

#include <limits>
#include <new>

#include "png/PngLayout.h"

namespace tarvo::png {

struct Inflater::Stream {
  z_stream z{};
};

// zlib's counts are 32 bits: no piece is larger than this.
constexpr std::size_t kMostAtOnce = std::numeric_limits<uInt>::max();

Inflater::Inflater(ChunkReader& chunks, PngFormat& format)
    : chunks_(chunks), format_(format), stream_(std::make_unique<Stream>()) {
  if (inflateInit(&stream_->z) != Z_OK) throw std::bad_alloc();
}

Inflater::~Inflater() { inflateEnd(&stream_->z); }

bool Inflater::NextInput() {
  while (inData_) {
    const std::string_view data = chunks_.NextData(kMostAtOnce);
    if (!data.empty()) {
      stream_->z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
      stream_->z.avail_in = static_cast<uInt>(data.size());
      return true;
    }
    chunks_.FinishChunk();
    chunks_.NextChunk();
    inData_ = chunks_.type() == kData;
  }
  return false;
}

void Inflater::Read(unsigned char* into, std::size_t count) {
  z_stream& z = stream_->z;
  while (count > 0) {
    const std::size_t part = std::min(count, kMostAtOnce);
    z.next_out = into;
    z.avail_out = static_cast<uInt>(part);
    while (z.avail_out > 0) {
      if (ended_) RefuseData(Refusal::kPngZlib);
      if (z.avail_in == 0 && !NextInput()) {
        // The IDATs end before the rows do. The chunks after them may say
        // why: an IDAT further on, or a file cut short, as a file's lengths
        // would have shown.
        Finish();
        RefuseData(Refusal::kPngZlib);
      }
      const int result = inflate(&z, Z_NO_FLUSH);
      if (result == Z_STREAM_END) {
        ended_ = true;
      } else if (result == Z_MEM_ERROR) {
        throw std::bad_alloc();
      } else if (result != Z_OK && result != Z_BUF_ERROR) {
        RefuseData(Refusal::kPngZlib);
      }
    }
    into += part;
    count -= part;
  }
}

void Inflater::RefuseData(Refusal refusal) {
  if (inData_) chunks_.FinishChunk();
  chunks_.Refuse(refusal, kData);
}

// What is left of the stream once the rows are whole (its checksum, or
// data a writer put after the picture) is not inflated: the pixels are
// what the picture is.
void Inflater::Finish() {
  if (inData_) {
    chunks_.FinishChunk();
    for (chunks_.NextChunk(); chunks_.type() == kData; chunks_.NextChunk()) chunks_.FinishChunk();
    inData_ = false;
  }
  // The chunk reader stands in the first chunk after the IDATs.
  while (!JudgeLaterChunk(chunks_.type(), true, format_, chunks_.offset())) {
    chunks_.FinishChunk();
    chunks_.NextChunk();
  }
  chunks_.FinishChunk();
}

}  // namespace tarvo::png
