// Fuzzes the BMP header reader against a model written another way: the
// fields read by offset from the whole file, the rules as one list of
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
  std::array<std::uint8_t, 4> sourceByte{0, 1, 2, 3};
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
  Plan plan;
  std::uint64_t asWritten = 0;
  if (IsAddHeaderLayout(f, asWritten)) {
    plan.plainCut = true;
    plan.offset = 54;
    plan.rowBytes = asWritten;
    plan.rows = asWritten > 0;
  } else {
    const auto info = f.U(14, 4);
    if (!info || (*info != 40 && *info != 52 && *info != 56 && *info != 108 && *info != 124)) return std::nullopt;
    if (f.U(26, 2) != 1 || f.U(28, 2) != 32) return std::nullopt;
    const auto compression = f.U(30, 4);
    if (!compression || (*compression != 0 && *compression != 3 && *compression != 6)) return std::nullopt;
    std::uint64_t masksAfter = 0;
    if (*compression != 0) {
      // In a 52+ byte header or right after a 40-byte one: at offset 54 either way.
      const std::size_t at = 54;
      std::size_t count = *info >= 56 ? 4 : 3;
      if (*info == 40) {
        count = *compression == 6 ? 4 : 3;
        masksAfter = 4 * count;
      }
      std::uint64_t masks[4] = {};
      for (std::size_t i = 0; i < count; ++i) {
        const auto mask = f.U(at + 4 * i, 4);
        if (!mask) return std::nullopt;
        masks[i] = *mask;
      }
      std::optional<std::uint8_t> bytes[4];
      unsigned used = 0;
      for (int i = 0; i < 4; ++i) {
        if (i == 3 && masks[3] == 0) continue;
        bytes[i] = WholeByte(masks[i]);
        if (!bytes[i] || (used & (1u << *bytes[i]))) return std::nullopt;
        used |= 1u << *bytes[i];
      }
      const auto fourth = bytes[3] ? *bytes[3] : static_cast<std::uint8_t>(std::countr_one(used));
      plan.sourceByte = {*bytes[2], *bytes[1], *bytes[0], fourth};
    }
    if (file.size() < 14 + *info + masksAfter) return std::nullopt;  // ends inside the header
    const auto w = f.S32(18), h = f.S32(22);
    const auto offset = f.U(10, 4);
    if (*w <= 0 || *h == 0) return std::nullopt;
    if (*offset < 14 + *info + masksAfter) return std::nullopt;
    plan.offset = *offset;
    plan.bottomUp = *h > 0;
    plan.rowBytes = static_cast<std::uint64_t>(*w) * 4;
    plan.rows = static_cast<std::uint64_t>(*h > 0 ? *h : -*h);
  }
  if (size && *size < plan.offset + plan.rowBytes * plan.rows) return std::nullopt;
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
  if (format.verdict == tarvo::BmpFormat::Verdict::kRefused) {
    if (expected) std::abort();  // refused a file the model reads
    // Words of its own, ending in a letter, which gets its period where it is shown.
    const std::string reason = tarvo::FailureMessage(tarvo::Failure::RefusedBmp(format.refusal, format));
    const char last = reason.empty() ? '\0' : reason.back();
    if (!((last >= 'a' && last <= 'z') || (last >= 'A' && last <= 'Z'))) std::abort();
    if (reason.rfind("Refused (", 0) == 0) std::abort();
    return 0;
  }
  if (!expected) std::abort();  // accepted a file the model refuses
  const bool plainCut = format.verdict == tarvo::BmpFormat::Verdict::kAsWritten;
  if (plainCut != expected->plainCut || format.pixelOffset != expected->offset ||
      format.rowBytes != expected->rowBytes || format.rows != expected->rows ||
      format.bottomUp != expected->bottomUp || format.sourceByte != expected->sourceByte) {
    std::abort();
  }
  return 0;
}
