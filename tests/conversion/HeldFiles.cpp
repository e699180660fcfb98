/*
 * Puts files and folders into states that get in a writer's way: open in another handle, flagged
 * by attribute, or closed to writing by access list. Each helper throws std::runtime_error when
 * Windows refuses the setup, so a test cannot go on without its precondition.
 */
#include "HeldFiles.h"

#include <sddl.h>

#include <stdexcept>

#include "files/WidePath.h"

namespace tarvo::testing {

HeldFile::HeldFile(const std::string& path, DWORD access, DWORD share)
    : handle_(::CreateFileW(WidePath(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {
  // A throw here means the destructor never runs, so CloseHandle only ever gets a handle that was
  // opened.
  if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + path);
}

HeldFile::~HeldFile() { ::CloseHandle(handle_); }

void SetAttributes(const std::string& path, DWORD attributes) {
  if (!::SetFileAttributesW(WidePath(path).c_str(), attributes)) {
    throw std::runtime_error("cannot set the attributes of " + path);
  }
}

void MakeReadOnlyFolder(const std::string& path) {
  // A protected access list: everyone may list and read, nothing else.
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  // OICI passes the entry on to files and folders made inside.
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;OICI;GRGX;;;WD)", SDDL_REVISION_1,
                                                              &descriptor, nullptr)) {
    throw std::runtime_error("cannot make a security descriptor");
  }
  SECURITY_ATTRIBUTES security{sizeof security, descriptor, FALSE};
  const BOOL made = ::CreateDirectoryW(WidePath(path).c_str(), &security);
  ::LocalFree(descriptor);
  if (!made) throw std::runtime_error("cannot make " + path);
}

bool WritesReadOnlyFiles(const std::string& folder) {
  const std::wstring probe = WidePath(folder + "\\read-only-probe");
  // The attribute does not bind the handle that creates the file, so only a second open can give
  // the answer.
  const HANDLE made = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_READONLY, nullptr);
  if (made == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot make the read-only probe");
  ::CloseHandle(made);
  // The first handle shares nothing; were it still open, this would fail whatever the attribute.
  const HANDLE written = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
  const bool writes = written != INVALID_HANDLE_VALUE;
  // This handle shares nothing either, so it must go before the probe can be deleted.
  if (writes) ::CloseHandle(written);
  ::SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_NORMAL);
  ::DeleteFileW(probe.c_str());
  return writes;
}

}  // namespace tarvo::testing
