// Makes the benchmark's large test pictures, quickly and in flat memory:
//
//   make_picture scattered WIDTH HEIGHT PERCENT OUT.bin
//       a raw picture of random detail with PERCENT % of its pixels FE FE FE
//       (fourth byte random) scattered at random
//   make_picture editors-bmp WIDTH HEIGHT IN.bin OUT.bmp
//       the raw picture IN.bin as ImageMagick 6.9 saves a 32-bit picture with
//       alpha (`convert -size WxH -depth 8 bgra:IN.bin OUT.bmp`): a 124-byte
//       BITMAPV5HEADER with bit fields, rows bottom to top, no trailer
//   make_picture paint-bmp WIDTH HEIGHT IN.bin OUT.bmp
//       the colours of IN.bin as Paint saves them: 24 bits a pixel, a 40-byte
//       header, rows bottom to top and padded to 4 bytes
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "make_picture: %s\n", message.c_str());
  std::exit(1);
}

std::FILE* Open(const char* path, const char* mode) {
  std::FILE* file = std::fopen(path, mode);
  if (file == nullptr) Fail(std::string("cannot open ") + path);
  return file;
}

void Write(std::FILE* file, const void* bytes, std::size_t count) {
  if (std::fwrite(bytes, 1, count, file) != count) Fail("write failed");
}

void Close(std::FILE* file) {
  if (std::fclose(file) != 0) Fail("close failed");
}

// Vigna's splitmix64: fast, and good enough for test pictures.
std::uint64_t NextRandom(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

void MakeScattered(std::uint64_t width, std::uint64_t height, unsigned percent, const char* out) {
  std::FILE* file = Open(out, "wb");
  std::uint64_t state = 20240901;
  std::vector<char> row(width * 4);
  for (std::uint64_t y = 0; y < height; ++y) {
    for (std::uint64_t x = 0; x < width; ++x) {
      const std::uint64_t r = NextRandom(state);
      std::memcpy(&row[x * 4], &r, 4);
      if ((r >> 32) % 100 < percent) std::memcpy(&row[x * 4], "\xFE\xFE\xFE", 3);
    }
    Write(file, row.data(), row.size());
  }
  Close(file);
}

void PutLittleEndian(std::vector<unsigned char>& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

void MakeEditorsBmp(std::uint64_t width, std::uint64_t height, const char* in, const char* out) {
  const std::uint64_t rowBytes = width * 4, pixelBytes = rowBytes * height;
  constexpr std::size_t kFileHeader = 14, kV5Header = 124, kOffset = kFileHeader + kV5Header;
  if (kOffset + pixelBytes > UINT32_MAX) Fail("picture too large for a BMP");
  std::FILE* input = Open(in, "rb");
  if (std::fseek(input, 0, SEEK_END) != 0 || static_cast<std::uint64_t>(std::ftell(input)) != pixelBytes) {
    Fail(std::string(in) + " does not hold WIDTH x HEIGHT x 4 bytes");
  }

  // offset: field (ImageMagick's value)
  std::vector<unsigned char> header(kOffset, 0);
  header[0] = 'B';
  header[1] = 'M';
  PutLittleEndian(header, 2, static_cast<std::uint32_t>(kOffset + pixelBytes));  // file size, no trailer
  PutLittleEndian(header, 10, kOffset);                              // offset of the pixels
  PutLittleEndian(header, 14, kV5Header);                            // info header size
  PutLittleEndian(header, 18, static_cast<std::uint32_t>(width));
  PutLittleEndian(header, 22, static_cast<std::uint32_t>(height));   // positive: bottom to top
  header[26] = 1;                                                    // planes
  header[28] = 32;                                                   // bits a pixel
  PutLittleEndian(header, 30, 3);                                    // BI_BITFIELDS
  PutLittleEndian(header, 34, static_cast<std::uint32_t>(pixelBytes));
  // 38, 42: resolution 0 (none given); 46, 50: colours 0
  PutLittleEndian(header, 54, 0x00FF0000);                           // red mask
  PutLittleEndian(header, 58, 0x0000FF00);                           // green mask
  PutLittleEndian(header, 62, 0x000000FF);                           // blue mask
  PutLittleEndian(header, 66, 0xFF000000);                           // alpha mask
  PutLittleEndian(header, 70, 0x73524742);                           // LCS_sRGB ("BGRs")
  // 74-121: end points and gammas 0
  PutLittleEndian(header, 122, 4);                                   // LCS_GM_IMAGES
  // 126-137: no profile, reserved

  std::FILE* output = Open(out, "wb");
  Write(output, header.data(), header.size());
  std::vector<char> row(rowBytes);
  for (std::uint64_t y = height; y-- > 0;) {
    if (std::fseek(input, static_cast<long>(y * rowBytes), SEEK_SET) != 0 ||
        std::fread(row.data(), 1, row.size(), input) != row.size()) {
      Fail(std::string("cannot read ") + in);
    }
    Write(output, row.data(), row.size());
  }
  Close(output);
  std::fclose(input);
}

void MakePaintBmp(std::uint64_t width, std::uint64_t height, const char* in, const char* out) {
  const std::uint64_t rawRow = width * 4, storedRow = (width * 3 + 3) / 4 * 4;
  constexpr std::size_t kOffset = 14 + 40;
  if (kOffset + storedRow * height > UINT32_MAX) Fail("picture too large for a BMP");
  std::FILE* input = Open(in, "rb");
  if (std::fseek(input, 0, SEEK_END) != 0 || static_cast<std::uint64_t>(std::ftell(input)) != rawRow * height) {
    Fail(std::string(in) + " does not hold WIDTH x HEIGHT x 4 bytes");
  }
  std::vector<unsigned char> header(kOffset, 0);
  header[0] = 'B';
  header[1] = 'M';
  PutLittleEndian(header, 2, static_cast<std::uint32_t>(kOffset + storedRow * height));
  PutLittleEndian(header, 10, kOffset);
  PutLittleEndian(header, 14, 40);
  PutLittleEndian(header, 18, static_cast<std::uint32_t>(width));
  PutLittleEndian(header, 22, static_cast<std::uint32_t>(height));  // positive: bottom to top
  header[26] = 1;
  header[28] = 24;
  PutLittleEndian(header, 34, static_cast<std::uint32_t>(storedRow * height));
  PutLittleEndian(header, 38, 3779);
  PutLittleEndian(header, 42, 3779);

  std::FILE* output = Open(out, "wb");
  Write(output, header.data(), header.size());
  std::vector<char> raw(rawRow), stored(storedRow, 0);
  for (std::uint64_t y = height; y-- > 0;) {
    if (std::fseek(input, static_cast<long>(y * rawRow), SEEK_SET) != 0 ||
        std::fread(raw.data(), 1, raw.size(), input) != raw.size()) {
      Fail(std::string("cannot read ") + in);
    }
    for (std::uint64_t x = 0; x < width; ++x) std::memcpy(&stored[x * 3], &raw[x * 4], 3);
    Write(output, stored.data(), stored.size());
  }
  Close(output);
  std::fclose(input);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc > 1 ? argv[1] : "";
  if (argc == 6 && kind == "scattered") {
    MakeScattered(std::strtoull(argv[2], nullptr, 10), std::strtoull(argv[3], nullptr, 10),
                  static_cast<unsigned>(std::atoi(argv[4])), argv[5]);
  } else if (argc == 6 && (kind == "editors-bmp" || kind == "paint-bmp")) {
    (kind == "editors-bmp" ? MakeEditorsBmp : MakePaintBmp)(std::strtoull(argv[2], nullptr, 10),
                                                           std::strtoull(argv[3], nullptr, 10), argv[4], argv[5]);
  } else {
    Fail("usage: make_picture scattered WIDTH HEIGHT PERCENT OUT.bin | editors-bmp|paint-bmp WIDTH HEIGHT IN.bin OUT.bmp");
  }
  return 0;
}
