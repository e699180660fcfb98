// Windows test helpers: files held by other handles, attributes, and folders
// whose access rights allow reading only.
#pragma once

#include <windows.h>

#include <string>

namespace tarvo::testing {

// A handle to `path` as another program would hold it, closed at the end of
// the scope. `share` 0 holds it without sharing.
class HeldFile {
 public:
  HeldFile(const std::string& path, DWORD access, DWORD share);
  ~HeldFile();
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

 private:
  HANDLE handle_;
};

void SetAttributes(const std::string& path, DWORD attributes);

// A new folder whose access rights let everyone read it and nobody write it:
// what a read-only folder is on Windows (the read-only attribute means
// nothing on folders).
void MakeReadOnlyFolder(const std::string& path);

// Whether this process may write a file with the read-only attribute, as
// Wine does when it runs as root; the read-only cases then cannot be shown.
bool WritesReadOnlyFiles(const std::string& folder);

}  // namespace tarvo::testing
