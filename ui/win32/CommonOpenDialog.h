// The window's one open-file dialog: the system's common dialog
// (GetOpenFileNameW), shared by both file-choosing buttons. It remembers the
// type-list entry chosen last; the form keeps the rest.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "form/OpenFileDialog.h"

namespace tarvo::win32 {

class CommonOpenDialog final : public form::OpenFileDialog {
 public:
  // The window that owns the dialog while it is open.
  void SetOwner(HWND owner) { owner_ = owner; }

  std::optional<std::string> Execute(std::string_view filter, std::string_view fileName) override;

 private:
  HWND owner_ = nullptr;
  DWORD filterIndex_ = 1;  // the type-list entry chosen last, counted from 1
};

}  // namespace tarvo::win32
