// Fuzzes the BMP header reader against a model written another way: the
// fields read by offset from the whole file, the rules as one run of
// conditions, the masks checked by counting bits. Any bytes, taken as a file
// of that size (or as a pipe, whose size is unknown): both refuse, or both
// accept with the same plan for reading the pixels. The reader is handed
// exactly the bytes it asks for, in a buffer of that size, so a read past
// them is caught by AddressSanitizer.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bmp/BmpFormat.h"
#include "texts/FailureText.h"

namespace {

struct Plan {
  bool plainCut = false;  // add header's own layout
  std::uint64_t offset = 0, rowBytes = 0, rows = 0;
  bool bottomUp = false;
  std::uint16_t bits = 32;
  bool runLength = false;
  std::array<std::uint8_t, 4> sourceByte{0, 1, 2, 3};  // 32 bits
  bool carries = true;                                  // a fourth byte of its own
  std::uint64_t paletteColours = 0;
};

class Fields {
 public:
  explicit Fields(std::string_view file) : file_(file) {}
  std::optional<std::uint64_t> U(std::size_t at, std::size_t width) const {
    if (at + width > file_.size()) return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{static_cast<unsigned char>(file_[at + i])} << (8 * i);
    return value;
  }
  std::optional<std::int64_t> S32(std::size_t at) const {
    const auto value = U(at, 4);
    if (!value) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
  }

 private:
  std::string_view file_;
};

// Which byte of a pixel a mask covers, when it is one whole byte.
std::optional<std::uint8_t> WholeByte(std::uint64_t mask) {
  if (std::popcount(mask) != 8) return std::nullopt;
  const int low = std::countr_zero(mask);
  if (low % 8 != 0 || (mask >> low) != 0xFF) return std::nullopt;
  return static_cast<std::uint8_t>(low / 8);
}

bool OneRun(std::uint64_t mask) { return mask != 0 && std::popcount(mask) == 64 - std::countl_zero(mask) - std::countr_zero(mask); }

bool IsAddHeaderLayout(const Fields& f, std::uint64_t& pixelBytes) {
  const auto w = f.S32(18), h = f.S32(22);
  if (!w || !h) return false;
  const std::int64_t pixels = *w * -*h;
  if (pixels < 0 || pixels > 4294967239LL / 4) return false;
  pixelBytes = static_cast<std::uint64_t>(pixels) * 4;
  const std::uint64_t p = pixelBytes;
  const std::pair<std::size_t, std::uint64_t> fixed[] = {
      {2, (p + 56) & 0xFFFFFFFF}, {6, 0}, {10, 54}, {14, 40}, {30, 0}, {34, (p + 2) & 0xFFFFFFFF},
      {38, 3779}, {42, 3779}, {46, 0}, {50, 0}};
  for (const auto& [at, value] : fixed) {
    if (f.U(at, 4) != value) return false;
  }
  return f.U(0, 2) == 0x4D42 && f.U(26, 2) == 1 && f.U(28, 2) == 32;
}

std::optional<Plan> Model(std::string_view file, std::optional<std::uint64_t> size) {
  const Fields f(file);
  if (f.U(0, 2) != 0x4D42) return std::nullopt;
  const auto info = f.U(14, 4);
  if (!info || (*info != 12 && *info != 40 && *info != 52 && *info != 56 && *info != 108 && *info != 124)) {
    return std::nullopt;
  }
  if (file.size() < 14 + *info) return std::nullopt;  // ends inside the header
  Plan plan;
  std::uint64_t asWritten = 0;
  if (IsAddHeaderLayout(f, asWritten)) {
    plan.plainCut = true;
    plan.offset = 54;
    plan.rowBytes = asWritten;
    plan.rows = asWritten > 0;
  } else {
    const bool core = *info == 12;
    const std::int64_t w = core ? static_cast<std::int64_t>(*f.U(18, 2)) : *f.S32(18);
    const std::int64_t h = core ? static_cast<std::int64_t>(*f.U(20, 2)) : *f.S32(22);
    const std::uint64_t planes = *f.U(core ? 22 : 26, 2);
    const std::uint64_t bits = *f.U(core ? 24 : 28, 2);
    const std::uint64_t compression = core ? 0 : *f.U(30, 4);
    const std::uint64_t used = core ? 0 : *f.U(46, 4);
    if (planes != 1) return std::nullopt;
    if (compression != 0 && compression != 1 && compression != 2 && compression != 3 && compression != 6) {
      return std::nullopt;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
    if ((compression == 1 && bits != 8) || (compression == 2 && bits != 4) ||
        ((compression == 3 || compression == 6) && bits != 16 && bits != 32)) {
      return std::nullopt;
    }
    plan.bits = static_cast<std::uint16_t>(bits);
    plan.runLength = compression == 1 || compression == 2;
    std::uint64_t masksAfter = 0;
    std::uint64_t masks[4] = {};
    if (compression == 3 || compression == 6) {
      // In a 52+ byte header or right after a 40-byte one: at offset 54 either way.
      std::size_t count = *info >= 56 ? 4 : 3;
      if (*info == 40) {
        count = compression == 6 ? 4 : 3;
        masksAfter = 4 * count;
      }
      for (std::size_t i = 0; i < count; ++i) {
        const auto mask = f.U(54 + 4 * i, 4);
        if (!mask) return std::nullopt;  // ends inside the masks
        masks[i] = *mask;
      }
      if (bits == 32) {
        std::optional<std::uint8_t> bytes[4];
        unsigned taken = 0;
        for (int i = 0; i < 4; ++i) {
          if (i == 3 && masks[3] == 0) continue;
          bytes[i] = WholeByte(masks[i]);
          if (!bytes[i] || (taken & (1u << *bytes[i]))) return std::nullopt;
          taken |= 1u << *bytes[i];
        }
        const auto fourth = bytes[3] ? *bytes[3] : static_cast<std::uint8_t>(std::countr_one(taken));
        plan.sourceByte = {*bytes[2], *bytes[1], *bytes[0], fourth};
      } else {
        std::uint64_t taken = 0;
        for (int i = 0; i < 4; ++i) {
          if (i == 3 && masks[3] == 0) continue;
          if (!OneRun(masks[i]) || masks[i] > 0xFFFF || (masks[i] & taken) != 0) return std::nullopt;
          taken |= masks[i];
        }
      }
    }
    if (w <= 0 || h == 0) return std::nullopt;
    if (plan.runLength && h < 0) return std::nullopt;
    const std::uint64_t headerEnd = 14 + *info + masksAfter;
    const auto offset = *f.U(10, 4);
    if (offset < headerEnd) return std::nullopt;
    if (bits <= 8) {
      const std::uint64_t most = std::uint64_t{1} << bits;
      plan.paletteColours = used > 0 && used < most ? used : most;
      const std::uint64_t paletteEnd = headerEnd + plan.paletteColours * (core ? 3 : 4);
      if (offset < paletteEnd || file.size() < paletteEnd) return std::nullopt;
    }
    plan.offset = offset;
    plan.bottomUp = h > 0;
    plan.rows = static_cast<std::uint64_t>(h > 0 ? h : -h);
    plan.rowBytes = plan.runLength ? 0 : (static_cast<std::uint64_t>(w) * bits + 31) / 32 * 4;
    plan.carries = bits == 32 ? (compression == 0 || masks[3] != 0) : (bits == 16 && masks[3] != 0);
  }
  if (size && !plan.runLength && *size < plan.offset + plan.rowBytes * plan.rows) return std::nullopt;
  if (!size && plan.bottomUp) return std::nullopt;  // a pipe gives no last row first
  return plan;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte says whether the file's size is known; the rest is the file.
  const bool pipe = data[0] & 1;
  const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::optional<std::uint64_t> fileSize = pipe ? std::nullopt : std::optional<std::uint64_t>(file.size());

  // Hand the reader what it asks for, as the conversion does, in a buffer of
  // exactly that many bytes.
  std::size_t taken = 0;
  for (std::size_t needed = tarvo::BmpHeaderBytesNeeded({}); taken < needed && taken < file.size();) {
    taken = std::min(needed, file.size());
    if (needed > tarvo::kMaxBmpHeaderBytes) std::abort();
    const auto exact = std::make_unique<char[]>(taken);
    std::copy(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(taken), exact.get());
    needed = tarvo::BmpHeaderBytesNeeded(std::string_view(exact.get(), taken));
  }
  const auto header = std::make_unique<char[]>(taken);
  std::copy(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(taken), header.get());
  const tarvo::BmpFormat format = tarvo::DescribeBmp(std::string_view(header.get(), taken), fileSize);

  const std::optional<Plan> expected = Model(file, fileSize);
  if (format.verdict == tarvo::BmpVerdict::kRefused) {
    if (expected) std::abort();  // refused a file the model reads
    // Words of its own, ending in a letter, which gets its period where it is shown.
    const std::string reason = tarvo::FailureMessage(tarvo::Failure::RefusedBmp(format.refusal, format));
    const char last = reason.empty() ? '\0' : reason.back();
    if (!((last >= 'a' && last <= 'z') || (last >= 'A' && last <= 'Z'))) std::abort();
    if (reason.rfind("Refused (", 0) == 0) std::abort();
    return 0;
  }
  if (!expected) std::abort();  // accepted a file the model refuses
  const bool plainCut = format.verdict == tarvo::BmpVerdict::kAsWritten;
  if (plainCut != expected->plainCut || format.pixelOffset != expected->offset ||
      format.rowBytes != expected->rowBytes || format.rows != expected->rows ||
      format.bottomUp != expected->bottomUp || format.RunLength() != expected->runLength ||
      format.carriesFourthByte != expected->carries || format.paletteColours != expected->paletteColours ||
      (format.bitsPerPixel == 32 && format.sourceByte != expected->sourceByte) ||
      ((format.coding == tarvo::PixelCoding::kRawWords) !=
       (expected->bits == 32 && expected->sourceByte == std::array<std::uint8_t, 4>{0, 1, 2, 3}))) {
    std::abort();
  }
  return 0;
}
