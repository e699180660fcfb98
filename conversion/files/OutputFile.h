#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "files/FileObject.h"
#include "files/FileSystem.h"

namespace tarvo {

// A conversion's output, which appears at its name only once it is whole,
// at the target the conversion's plan found (InspectOutput).
// The bytes go to a temporary file beside the name, and Close() moves that
// file over the name after the last byte was written and the file closed
// without error. Until then, and after any failure, the name keeps exactly
// what it had: no file, or the earlier file byte for byte. On POSIX the
// replacing file keeps the permission bits of the one it replaces, and a
// link at the name is followed, so its target is what gets replaced (on
// Windows the link itself is). A pipe or device at the name is written
// directly.
class OutputFile {
 public:
  explicit OutputFile(OutputTarget target);
  ~OutputFile();  // an output never closed is discarded
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool IsOpen() const { return file_ && file_->IsOpen(); }

  // Makes the temporary file (or opens the stream).
  void Create();
  void BlockWrite(const void* data, std::size_t count);
  // Appends `from`'s bytes inside the system (FileObject::AppendInSystem).
  bool AppendsInSystemFrom(FileObject& from);
  std::optional<std::uint64_t> AppendInSystem(FileObject& from, std::uint64_t offset, std::uint64_t count);
  // Puts the complete output in place. A failure discards it and throws.
  void Close();

 private:
  void Discard() noexcept;

  OutputTarget target_;
  std::optional<FileObject> file_;  // the temporary file, or the stream itself
};

}  // namespace tarvo
