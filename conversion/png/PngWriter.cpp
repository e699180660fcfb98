#include "png/PngWriter.h"

#include <zlib.h>

#include <cstring>
#include <new>

#include "png/PngLayout.h"
#include "png/RowFilter.h"

namespace tarvo::png {
namespace {

// IDAT chunks of this size: few chunks, little memory.
constexpr std::size_t kDataChunkSize = 256 * 1024;
constexpr int kDeflateLevel = 6;
constexpr int kDeflateWindowBits = 15;  // zlib's largest window, 32 KiB
constexpr int kDeflateMemLevel = 9;

void PutBigEndian32(unsigned char* at, std::uint32_t value) {
  at[0] = static_cast<unsigned char>(value >> 24);
  at[1] = static_cast<unsigned char>(value >> 16);
  at[2] = static_cast<unsigned char>(value >> 8);
  at[3] = static_cast<unsigned char>(value);
}

}  // namespace

struct PngWriter::Stream {
  z_stream z{};
};

PngWriter::PngWriter(OutputFile& output, std::uint32_t width, std::uint32_t height, bool alpha)
    : output_(output), width_(width), alpha_(alpha), stream_(std::make_unique<Stream>()) {
  // Level 6 is the lowest that keeps the file no larger than Pillow's and
  // ImageMagick's of the same pixels (levels 1 and 3 are up to a fifth larger,
  // 9 is 3 times slower: docs/benchmarks.md). Filtered rows are mostly
  // small values, which Z_FILTERED codes better; memLevel 9, as
  // the image libraries use, takes 128 KiB more for a smaller file.
  if (deflateInit2(&stream_->z, kDeflateLevel, Z_DEFLATED, kDeflateWindowBits, kDeflateMemLevel, Z_FILTERED) != Z_OK) {
    throw std::bad_alloc();
  }
  const std::size_t rowBytes = std::size_t{width} * (alpha ? 4 : 3);
  row_.resize(rowBytes);
  prior_.assign(rowBytes, 0);
  filtered_.resize(rowBytes + 1);
  idat_.resize(kDataChunkSize);
  output_.BlockWrite(kSignature.data(), kSignature.size());
  unsigned char header[kHeaderDataSize] = {};
  PutBigEndian32(header, width);
  PutBigEndian32(header + 4, height);
  header[8] = 8;                // bits a sample
  header[9] = alpha ? 6 : 2;    // RGB with alpha, or RGB
  WriteChunk("IHDR", header, sizeof header);  // compression, filter and interlace methods 0
  stream_->z.next_out = idat_.data();
  stream_->z.avail_out = static_cast<uInt>(idat_.size());
}

PngWriter::~PngWriter() { deflateEnd(&stream_->z); }

void PngWriter::WriteChunk(const char* type, const unsigned char* data, std::size_t count) {
  unsigned char head[kChunkHeaderSize];
  PutBigEndian32(head, static_cast<std::uint32_t>(count));
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0, head + 4, 4);
  // (zlib takes a null buffer as asking for the starting value)
  if (count > 0) crc = crc32(crc, data, static_cast<uInt>(count));
  unsigned char tail[kCrcSize];
  PutBigEndian32(tail, static_cast<std::uint32_t>(crc));
  output_.BlockWrite(head, sizeof head);
  if (count > 0) output_.BlockWrite(data, count);
  output_.BlockWrite(tail, sizeof tail);
}

void PngWriter::Deflate(const unsigned char* bytes, std::size_t count, int flush) {
  z_stream& z = stream_->z;
  z.next_in = const_cast<Bytef*>(bytes);
  z.avail_in = static_cast<uInt>(count);
  int result = Z_OK;
  do {
    result = deflate(&z, flush);
    if (result == Z_STREAM_ERROR) throw std::bad_alloc();
    if (z.avail_out == 0) {  // a whole chunk's worth
      WriteChunk("IDAT", idat_.data(), idat_.size());
      z.next_out = idat_.data();
      z.avail_out = static_cast<uInt>(idat_.size());
    }
  } while (z.avail_in > 0 || (flush == Z_FINISH && result != Z_STREAM_END));
  if (flush == Z_FINISH && z.avail_out < idat_.size()) {
    WriteChunk("IDAT", idat_.data(), idat_.size() - z.avail_out);
  }
}

void PngWriter::Row(const char* raw) {
  const auto* pixels = reinterpret_cast<const unsigned char*>(raw);
  const std::size_t unit = alpha_ ? 4 : 3;
  for (std::size_t x = 0; x < width_; ++x) {
    unsigned char* sample = row_.data() + x * unit;
    sample[0] = pixels[4 * x + 2];  // red
    sample[1] = pixels[4 * x + 1];
    sample[2] = pixels[4 * x];
    if (alpha_) sample[3] = pixels[4 * x + 3];
  }
  FilterRow(row_.data(), prior_.data(), row_.size(), unit, filtered_.data());
  Deflate(filtered_.data(), filtered_.size(), Z_NO_FLUSH);
  row_.swap(prior_);
}

void PngWriter::Finish() {
  Deflate(nullptr, 0, Z_FINISH);
  WriteChunk("IEND", nullptr, 0);
}

}  // namespace tarvo::png
