// What the conversions ask of the file system by name rather than through an
// open file: which file a name designates, whether an existing output may be
// replaced, and moving or removing a finished or abandoned file. Failures
// throw Failure::Io with the result code, like FileObject's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "files/FileIdentity.h"
#include "tarvo/OutputPlan.h"

namespace tarvo {

// The identity of the file a path designates now (following links), if any.
std::optional<FileIdentity> IdentityOfPath(const std::string& path);

// What stands at an output name before a conversion writes it.
struct OutputTarget {
  std::string path;  // where the output goes: the name, its links followed
  OutputKind kind = OutputKind::kNew;
  // The permission bits the replacing file takes over from the replaced one
  // (POSIX; Windows has none to carry over).
  std::optional<std::uint32_t> permissions;
  std::optional<std::uint64_t> size;  // of the file replaced
};

// Looks at the output name `path` without changing anything, and refuses
// what writing the output there would fail with, with the code that would
// give: an existing file the user may not write, or a folder ("File access
// denied" for both; on Windows also a read-only, hidden or system file, and
// code 32 for a file another program holds without sharing writing).
OutputTarget InspectOutput(const std::string& path);

// Refuses a folder that a new file cannot be made in, for the output
// `path` (its links followed) that is made beside its name first: missing
// (code 3), or one the user may not add a file to (code 5).
void CheckOutputFolder(const std::string& path);

// Moves the complete file `from` over `to` in one step: `to` holds either
// what it held before or all of `from`, never a mixture.
void MoveOver(const std::string& from, const std::string& to);

// Removes a file the conversion made and no longer needs; a failure is
// ignored, since there is nothing the user could do about it.
void RemoveQuietly(const std::string& path) noexcept;

}  // namespace tarvo
