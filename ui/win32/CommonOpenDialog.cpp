#include "CommonOpenDialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "WidePath.h"

namespace tarvo::win32 {
namespace {

// The longest path the system takes, in UTF-16 units with the terminator;
// a longer choice comes back as no file (the dialog reports its buffer too
// small), like a cancel.
constexpr DWORD kPathCapacity = 32768;

// Places the dialog once it is built: on the monitor of the window that owns
// it, centred across, with a third of the free height above and two thirds
// below.
UINT_PTR CALLBACK PlaceDialog(HWND child, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_NOTIFY || reinterpret_cast<const NMHDR*>(lParam)->code != CDN_INITDONE) return 0;
  const HWND dialog = GetParent(child);
  const HWND owner = GetWindow(dialog, GW_OWNER);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  RECT frame;
  if (!GetMonitorInfoW(MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTOPRIMARY), &monitor) ||
      !GetWindowRect(dialog, &frame)) {
    return 0;
  }
  const RECT& area = monitor.rcWork;
  const LONG width = frame.right - frame.left;
  const LONG height = frame.bottom - frame.top;
  SetWindowPos(dialog, nullptr, area.left + std::max(0L, (area.right - area.left - width) / 2),
               area.top + std::max(0L, (area.bottom - area.top - height) / 3), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

}  // namespace

void CommonOpenDialog::SetFilter(std::string_view filter) {
  filter_ = WideText(filter);
  std::replace(filter_.begin(), filter_.end(), L'|', L'\0');
  filter_.append(2, L'\0');  // the list ends with an empty entry
}

bool CommonOpenDialog::Execute() {
  std::vector<wchar_t> name(kPathCapacity, L'\0');
  std::copy_n(fileName_.begin(), std::min<std::size_t>(fileName_.size(), kPathCapacity - 1), name.begin());
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner_;
  dialog.lpstrFilter = filter_.empty() ? nullptr : filter_.c_str();
  dialog.nFilterIndex = filterIndex_;
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = kPathCapacity;
  // No title, starting folder or default extension. Neither the file nor its
  // folder need exist, one file at a time, and the current directory moves
  // to the chosen file's folder (no OFN_NOCHANGEDIR).
  dialog.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  dialog.lpfnHook = PlaceDialog;
  if (!GetOpenFileNameW(&dialog)) return false;  // cancelled, or no file that fits
  filterIndex_ = dialog.nFilterIndex;
  return Take(name.data());
}

std::string CommonOpenDialog::FileName() const { return Utf8FromWide(fileName_); }

bool CommonOpenDialog::Confirm(std::string_view path) {
  const std::wstring wide = WideText(path);
  const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0 || length > kPathCapacity) return false;
  std::wstring full(length, L'\0');
  full.resize(GetFullPathNameW(wide.c_str(), length, full.data(), nullptr));
  const DWORD attributes = GetFileAttributesW(full.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  return Take(full);
}

// A confirmed full path becomes FileName() and its folder the current
// directory. The common dialog moves the current directory itself as well;
// doing it here too makes drops and dialogs alike.
bool CommonOpenDialog::Take(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return false;
  fileName_ = path;
  SetCurrentDirectoryW(path.substr(0, slash + 1).c_str());
  return true;
}

}  // namespace tarvo::win32
