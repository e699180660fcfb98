#include "CommonOpenDialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "form/Placement.h"
#include "texts/WideText.h"

namespace tarvo::win32 {
namespace {

// The longest path the system takes, in UTF-16 units with the terminator;
// a longer choice comes back as no file (the dialog reports its buffer too
// small), like a cancel.
constexpr DWORD kPathCapacity = 32768;

// Places the dialog once it is built, on the monitor of the window that
// owns it (form::DialogPosition).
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
  const form::Point at =
      form::DialogPosition({area.left, area.top, area.right - area.left, area.bottom - area.top},
                           frame.right - frame.left, frame.bottom - frame.top);
  SetWindowPos(dialog, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

// The type list as the dialog takes it: "description\0pattern\0...\0\0".
std::wstring FilterList(std::string_view filter) {
  std::wstring list = WideText(filter);
  std::replace(list.begin(), list.end(), L'|', L'\0');
  list.append(2, L'\0');
  return list;
}

}  // namespace

std::optional<std::string> CommonOpenDialog::Execute(std::string_view filter, std::string_view fileName) {
  const std::wstring filterList = FilterList(filter);
  const std::wstring initial = WideText(fileName);
  std::vector<wchar_t> name(kPathCapacity, L'\0');
  std::copy_n(initial.begin(), std::min<std::size_t>(initial.size(), kPathCapacity - 1), name.begin());
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner_;
  dialog.lpstrFilter = filterList.c_str();
  dialog.nFilterIndex = filterIndex_;
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = kPathCapacity;
  // No title, starting folder or default extension. Neither the file nor its
  // folder need exist, and one file at a time.
  dialog.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  dialog.lpfnHook = PlaceDialog;
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;  // cancelled, or no file that fits
  filterIndex_ = dialog.nFilterIndex;
  return Utf8FromWide(name.data());
}

}  // namespace tarvo::win32
