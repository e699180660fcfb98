// Fuzzes remove header on PNG files: every input is refused, with nothing
// made, or gives a raw file of exactly the size its IHDR declares; where
// libpng (a second decoder, with the transformations that give the same
// layout) reads the picture too, both give the same pixels. The sanitizers
// watch every read and write. The files are in memory (MemoryFiles.h).
//
// Input: a flags byte (bit 0: every chunk's CRC made to match, so that
// mutations reach past the CRC checks; bit 1: read from a pipe that gives
// the file in chunks of the next byte's size, 1 to 256), then the file.
#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>
#include <zlib.h>

#include "FuzzInput.h"
#include "MemoryFiles.h"
#include "tarvo/Failure.h"
#include "tarvo/Layouts.h"
#include "tarvo/RemoveHeader.h"
#include "tarvo/RemoveHeaderPlan.h"
#include "texts/FailureText.h"

namespace {

using namespace tarvo::fuzz;

// Big enough for every picture a seed holds, small enough that libpng's
// whole-picture buffer stays small.
constexpr std::uint64_t kMostPixels = 1 << 16;

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  return std::uint32_t{static_cast<unsigned char>(bytes[at])} << 24 |
         std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16 |
         std::uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8 | static_cast<unsigned char>(bytes[at + 3]);
}

// Writes every chunk's CRC anew, as far as the chunks' lengths reach.
void MatchCrcs(std::string& file) {
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint64_t length = BigEndian32(file, at);
    if (at + 12 + length > file.size()) break;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(file.data() + at + 4), static_cast<uInt>(length + 4)));
    for (int i = 0; i < 4; ++i) file[at + 8 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
    at += 12 + length;
  }
}

struct LibpngRead {
  const std::string* file;
  std::size_t at;
};

void ReadFromString(png_structp png, png_bytep into, png_size_t count) {
  auto* read = static_cast<LibpngRead*>(png_get_io_ptr(png));
  if (read->at + count > read->file->size()) png_error(png, "end of file");
  std::memcpy(into, read->file->data() + read->at, count);
  read->at += count;
}

void Quiet(png_structp, png_const_charp) {}

// libpng's reading as raw pixels (blue, green, red, alpha; FF where the
// picture has none), or none where it refuses the file.
std::optional<std::string> ReadWithLibpng(const std::string& file) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Quiet);
  png_infop info = png_create_info_struct(png);
  LibpngRead read{&file, 0};
  std::string raw;
  std::vector<png_bytep> rows;
  // libpng's errors jump back here; what has destructors was made before.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  png_set_read_fn(png, &read, ReadFromString);
  png_set_user_limits(png, 1 << 16, 1 << 16);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (std::uint64_t{width} * height > kMostPixels) png_error(png, "larger than the target reads");
  png_set_expand(png);  // palettes, grey below 8 bits, tRNS as alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != std::size_t{width} * 4) png_error(png, "not 4 bytes a pixel");
  raw.resize(std::size_t{width} * height * 4);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(raw.data()) + std::size_t{y} * width * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return raw;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputBytes input(data, size);
  const std::uint8_t flags = input.Byte();
  const std::size_t chunk = (flags & 2) != 0 ? std::size_t{input.Byte()} + 1 : 0;
  std::string file = input.Rest();
  if (file.size() < 33 || file.compare(0, 4, "\x89PNG") != 0) return -1;  // the BMP targets fuzz the rest
  if ((flags & 1) != 0) MatchCrcs(file);
  const std::uint64_t declared = std::uint64_t{BigEndian32(file, 16)} * BigEndian32(file, 20);
  if (declared > kMostPixels) return -1;  // an honest refusal or a picture too large to fuzz quickly

  tarvo::memory::Clear();
  if (chunk != 0) {
    tarvo::memory::PutPipe("in.png", file, {chunk});
  } else {
    tarvo::memory::PutFile("in.png", file);
  }
  std::optional<tarvo::Failure> failure;
  try {
    tarvo::RemoveHeader({"in.png", false, "", "", 0xFF});
  } catch (const tarvo::Failure& caught) {
    failure = caught;
  }
  const std::optional<std::string> output = tarvo::memory::FileAt("in.bin");
  if (failure) {
    if (failure->kind() != tarvo::FailureKind::kRefused) std::abort();
    if (tarvo::FailureMessage(*failure).empty()) std::abort();
    if (output) std::abort();  // nothing made
    if (tarvo::memory::Paths() != std::vector<std::string>{"in.png"}) std::abort();
  } else {
    if (!output || output->size() != declared * tarvo::kBytesPerPixel) std::abort();
    const std::optional<std::string> libpng = ReadWithLibpng(file);
    if (libpng && *libpng != *output) std::abort();
  }
  if (tarvo::memory::OpenCount() != 0) std::abort();
  return 0;
}
