// Windows: the one way a failed system call becomes a failure.
#pragma once

#include <windows.h>

#include "tarvo/Failure.h"

namespace tarvo {

// The failure the system reported last, with its own code: the messages are
// the ones Windows users know ("I/O error 32." for a file held by another program).
[[noreturn]] inline void ThrowLastError() { throw Failure::Io(static_cast<int>(::GetLastError())); }

}  // namespace tarvo
