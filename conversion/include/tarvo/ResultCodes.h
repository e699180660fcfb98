// Result codes of file operations, in the Windows numbering that the error
// messages and users' bug reports speak of. On Windows a failure carries the
// system's own code; these are the ones the core raises itself or maps to.
#pragma once

namespace tarvo::result {

inline constexpr int kCloseRefused = 1;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kSharingViolation = 32;
inline constexpr int kNotOpen = 103;
inline constexpr int kDiskFull = 112;
inline constexpr int kInvalidName = 123;
inline constexpr int kNameTooLong = 206;

// An errno with no Windows counterpart is reported as this base plus the
// errno, the same scheme Windows sockets use, so it never lands on a code
// that has a message of its own (EIO shows as "I/O error 10005").
inline constexpr int kUnmappedErrnoBase = 10000;

}  // namespace tarvo::result
