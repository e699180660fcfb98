#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "files/FileObject.h"
#include "tarvo/PngFacts.h"

namespace tarvo::png {

// Refuses a PNG file: `facts` get the refusal, the chunk and the offset,
// and are thrown with Failure::RefusedPng.
[[noreturn]] void RefusePng(PngFacts& facts, Refusal refusal, std::string_view chunk, std::uint64_t offset);

// Reads a PNG file's chunks in file order, straight on, so a pipe serves as
// well as a file: the bytes already read from its start, then the rest.
// Each chunk's CRC is checked when its data has been read. Damage is
// refused through the facts given: they get the refusal, the chunk and the
// offset, and Failure::RefusedPng is thrown with them.
class ChunkReader {
 public:
  // `input` has been read as far as `prefix`, its first bytes.
  ChunkReader(FileObject& input, std::string_view prefix, PngFacts& facts);

  // Reads and checks the signature.
  void ReadSignature();
  // Reads the next chunk's length and type; the previous chunk must be
  // finished.
  void NextChunk();
  std::string_view type() const { return type_[0] == 0 ? std::string_view{} : std::string_view{type_, 4}; }
  std::uint32_t length() const { return length_; }
  std::uint64_t offset() const { return chunkOffset_; }  // of the chunk's length field
  // The next bytes of the chunk's data, at most `most`; empty once the data
  // has all been given.
  std::string_view NextData(std::size_t most);
  // All of a small chunk's data.
  std::string ReadData();
  // Reads what is left of the data and the CRC, and checks it.
  void FinishChunk();

  // Refuses the file: `refusal` about the current chunk.
  [[noreturn]] void Refuse(Refusal refusal);
  [[noreturn]] void Refuse(Refusal refusal, std::string_view chunk);

 private:
  // Makes at least one byte available; refuses the file as truncated at its end.
  void Fill();
  void ReadExactly(unsigned char* into, std::size_t count);

  FileObject& input_;
  PngFacts& facts_;
  std::unique_ptr<char[]> buffer_;
  std::size_t at_ = 0;   // the next byte to give
  std::size_t end_ = 0;  // after the last one read
  std::uint64_t position_ = 0;  // in the file, of buffer_[at_]
  std::uint64_t chunkOffset_ = 0;
  char type_[4] = {};
  std::uint32_t length_ = 0;
  std::uint32_t dataLeft_ = 0;
  std::uint32_t crc_ = 0;  // of the type and the data given so far
};

}  // namespace tarvo::png
