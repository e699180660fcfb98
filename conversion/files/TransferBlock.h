#pragma once

#include <cstddef>
#include <memory>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tarvo {

// Both conversions move pixels in blocks of this size: large enough that a
// typical picture (293 x 60 x 4 bytes) is one block, small enough that memory
// stays flat whatever the file size.
inline constexpr std::size_t kTransferBlockSize = 1'024'000;

// A transfer buffer starts on a 2 MiB boundary and takes whole 2 MiB, so
// that Linux may back it with one huge page: filled in one fault rather
// than 250, and copied through with few address-cache misses (a 256 MiB
// conversion on a disk took about 5 % less time).
inline constexpr std::size_t kHugePage = std::size_t{2} << 20;
inline constexpr std::align_val_t kTransferAlignment{kHugePage};

struct TransferBufferDelete {
  void operator()(char* bytes) const { ::operator delete[](bytes, kTransferAlignment); }
};
using TransferBuffer = std::unique_ptr<char[], TransferBufferDelete>;

// A transfer buffer of at least `size` bytes, left uninitialised.
inline TransferBuffer MakeTransferBuffer(std::size_t size = kTransferBlockSize) {
  const std::size_t whole = (size + kHugePage - 1) / kHugePage * kHugePage;
  char* bytes = static_cast<char*>(::operator new[](whole, kTransferAlignment));
#ifdef __linux__
  ::madvise(bytes, whole, MADV_HUGEPAGE);  // a hint: without huge pages, small ones serve
#endif
  return TransferBuffer(bytes);
}

}  // namespace tarvo
