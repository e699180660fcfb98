#pragma once

#include "tarvo/Failure.h"

namespace tarvo {

// The result code an operation throws, or 0 when it succeeds.
template <typename Operation>
int CodeOf(Operation&& operation) {
  try {
    operation();
    return 0;
  } catch (const Failure& failure) {
    if (failure.kind() != FailureKind::kIo) throw;
    return failure.code();
  }
}

}  // namespace tarvo
