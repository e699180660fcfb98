/*
 * Splits a PNG byte stream into its signature and chunks through one buffer that is refilled only
 * once it is used up, so the input is read strictly forwards. NextChunk takes the length and type,
 * NextData hands out the data piece by piece, and FinishChunk consumes the rest and compares the
 * CRC. They have to run in that order, because each carries on from where the last one left
 * position_.
 */
#include "png/ChunkReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "png/PngLayout.h"
#include "tarvo/Failure.h"

namespace tarvo::png {
namespace {

// Reads of the file: large enough that IDAT chunks of any writer's size
// come in few reads, small beside the transfer block.
constexpr std::size_t kReadSize = 64 * 1024;

std::uint32_t Crc(std::uint32_t crc, const void* bytes, std::size_t count) {
  return static_cast<std::uint32_t>(crc32(crc, static_cast<const Bytef*>(bytes), static_cast<uInt>(count)));
}

}  // namespace

void RefusePng(PngFacts& facts, Refusal refusal, std::string_view chunk, std::uint64_t offset) {
  facts.refused = true;
  facts.refusal = refusal;
  facts.chunk = chunk;
  facts.offset = offset;
  throw Failure::RefusedPng(facts);
}

ChunkReader::ChunkReader(FileObject& input, std::string_view prefix, PngFacts& facts)
    : input_(input), facts_(facts), buffer_(new char[std::max(kReadSize, prefix.size())]) {
  // The prefix is treated as input not yet given out: position_ stays 0, and the input is first
  // read when the prefix is used up.
  std::memcpy(buffer_.get(), prefix.data(), prefix.size());
  end_ = prefix.size();
}

void ChunkReader::Refuse(Refusal refusal) { Refuse(refusal, type()); }

void ChunkReader::Refuse(Refusal refusal, std::string_view chunk) { RefusePng(facts_, refusal, chunk, position_); }

void ChunkReader::Fill() {
  if (at_ < end_) return;
  at_ = end_ = 0;
  end_ = input_.BlockRead(buffer_.get(), kReadSize);
  if (end_ == 0) Refuse(Refusal::kPngTruncated);
}

void ChunkReader::ReadExactly(unsigned char* into, std::size_t count) {
  while (count > 0) {
    Fill();
    const std::size_t part = std::min(count, end_ - at_);
    std::memcpy(into, buffer_.get() + at_, part);
    at_ += part;
    position_ += part;
    into += part;
    count -= part;
  }
}

void ChunkReader::ReadSignature() {
  unsigned char signature[kSignature.size()];
  ReadExactly(signature, sizeof signature);
  if (std::memcmp(signature, kSignature.data(), sizeof signature) != 0) {
    // ReadExactly has moved on by eight bytes; the refusal is to point at the file's start.
    position_ = 0;
    Refuse(Refusal::kPngSignature, {});
  }
}

void ChunkReader::NextChunk() {
  chunkOffset_ = position_;
  unsigned char header[kChunkHeaderSize];
  ReadExactly(header, sizeof header);
  std::memcpy(type_, header + 4, 4);
  length_ = BigEndian32(header);
  // Not a chunk at all: what stands here is damaged beyond telling which.
  if (!IsChunkType({type_, 4})) Refuse(Refusal::kPngChunkLength, {});
  if (length_ > kMaxChunkLength) Refuse(Refusal::kPngChunkLength);
  dataLeft_ = length_;
  // The length field is not part of a chunk's CRC. The inner call with a null buffer yields zlib's
  // starting value.
  crc_ = Crc(Crc(0, nullptr, 0), type_, 4);
}

// The view points into buffer_ and holds only until a later read refills it. It may be shorter
// than asked for when the buffer runs out, so callers loop until it is empty.
std::string_view ChunkReader::NextData(std::size_t most) {
  if (dataLeft_ == 0 || most == 0) return {};
  Fill();
  const std::size_t part = std::min({most, end_ - at_, std::size_t{dataLeft_}});
  const char* bytes = buffer_.get() + at_;
  at_ += part;
  position_ += part;
  dataLeft_ -= static_cast<std::uint32_t>(part);
  crc_ = Crc(crc_, bytes, part);
  return {bytes, part};
}

std::string ChunkReader::ReadData() {
  std::string data;
  for (std::string_view part; !(part = NextData(dataLeft_)).empty();) data += part;
  return data;
}

void ChunkReader::FinishChunk() {
  // Unwanted data still goes through NextData, since the CRC has to cover every byte.
  while (!NextData(dataLeft_).empty()) {
  }
  unsigned char stored[kCrcSize];
  ReadExactly(stored, sizeof stored);
  if (BigEndian32(stored) != crc_) {
    // Back to the stored CRC's own offset.
    position_ -= kCrcSize;
    Refuse(Refusal::kPngCrc);
  }
}

}  // namespace tarvo::png
