#pragma once

#include "Errors.h"

namespace tarvo {

// The result code an operation throws, or 0 when it succeeds.
template <typename Operation>
int CodeOf(Operation&& operation) {
  try {
    operation();
    return 0;
  } catch (const IoError& error) {
    return error.code();
  }
}

}  // namespace tarvo
