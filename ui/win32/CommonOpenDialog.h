// The window's one open-file dialog: the system's common dialog
// (GetOpenFileNameW), shared by both file-choosing buttons. It remembers the
// path confirmed last and the type-list entry chosen last, and a confirmed
// choice makes the chosen file's folder the current directory.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "form/OpenFileDialog.h"

namespace tarvo::win32 {

class CommonOpenDialog final : public form::OpenFileDialog {
 public:
  // The window that owns the dialog while it is open.
  void SetOwner(HWND owner) { owner_ = owner; }

  void SetFilter(std::string_view filter) override;
  bool Execute() override;
  std::string FileName() const override;
  bool Confirm(std::string_view path) override;

 private:
  bool Take(const std::wstring& path);

  HWND owner_ = nullptr;
  std::wstring filter_;    // "description\0pattern\0...\0"
  std::wstring fileName_;  // the full path confirmed last
  DWORD filterIndex_ = 1;  // the type-list entry chosen last, counted from 1
};

}  // namespace tarvo::win32
