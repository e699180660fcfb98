#pragma once

#include <optional>
#include <ostream>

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

// How a test's failure shows a refusal.
inline void PrintTo(Refusal refusal, std::ostream* out) { *out << "Refusal " << static_cast<int>(refusal); }

// The refusal an operation throws, or none when it succeeds.
template <typename Operation>
std::optional<Refusal> RefusalOf(Operation&& operation) {
  try {
    operation();
    return std::nullopt;
  } catch (const Failure& failure) {
    if (failure.kind() != FailureKind::kRefused) throw;
    return failure.refusal();
  }
}

}  // namespace tarvo
