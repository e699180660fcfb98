#include "files/TransferBlock.h"

#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tarvo {
namespace {

constexpr std::align_val_t kTransferAlignment{kHugePage};

// The buffer given back last on this thread, freed when the thread ends.
struct KeptBuffer {
  char* bytes = nullptr;
  std::size_t whole = 0;
  ~KeptBuffer() {
    if (bytes != nullptr) ::operator delete[](bytes, kTransferAlignment);
  }
};
thread_local KeptBuffer kept;

}  // namespace

void TransferBufferDelete::operator()(char* bytes) const noexcept {
  if (kept.bytes != nullptr) ::operator delete[](kept.bytes, kTransferAlignment);
  kept.bytes = bytes;
  kept.whole = whole;
}

TransferBuffer MakeTransferBuffer(std::size_t size) {
  const std::size_t whole = (size + kHugePage - 1) / kHugePage * kHugePage;
  if (kept.bytes != nullptr && kept.whole == whole) {
    return TransferBuffer(std::exchange(kept.bytes, nullptr), TransferBufferDelete{whole});
  }
  char* bytes = static_cast<char*>(::operator new[](whole, kTransferAlignment));
#ifdef __linux__
  ::madvise(bytes, whole, MADV_HUGEPAGE);  // a hint: without huge pages, small ones serve
#endif
  return TransferBuffer(bytes, TransferBufferDelete{whole});
}

}  // namespace tarvo
