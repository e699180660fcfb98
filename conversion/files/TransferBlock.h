#pragma once

#include <cstddef>
#include <memory>

namespace tarvo {

// Both conversions move pixels in blocks of this size: large enough that a
// typical picture (293 x 60 x 4 bytes) is one block, small enough that memory
// stays flat whatever the file size. The fuzz targets build the core with a
// block of a few KiB, so that small inputs reach every block boundary.
#ifndef TARVO_TRANSFER_BLOCK_SIZE
#define TARVO_TRANSFER_BLOCK_SIZE 1'024'000
#endif
inline constexpr std::size_t kTransferBlockSize = TARVO_TRANSFER_BLOCK_SIZE;
// Whole pixels, and room for any header.
static_assert(kTransferBlockSize % 4 == 0 && kTransferBlockSize >= 1024);

// A transfer buffer starts on a 2 MiB boundary and takes whole 2 MiB, so
// that Linux may back it with one huge page: filled in one fault rather
// than 250, and copied through with few address-cache misses (a 256 MiB
// conversion on a disk took about 5 % less time).
inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Gives a buffer back. The last one given back on a thread is kept for the
// next conversion there, so that a batch of small pictures pays for the
// huge page (2 MiB the system clears) once rather than once a file.
struct TransferBufferDelete {
  std::size_t whole = 0;  // bytes, a multiple of kHugePage
  void operator()(char* bytes) const noexcept;
};
using TransferBuffer = std::unique_ptr<char[], TransferBufferDelete>;

// A transfer buffer of at least `size` bytes, left uninitialised.
TransferBuffer MakeTransferBuffer(std::size_t size = kTransferBlockSize);

}  // namespace tarvo
