// window-probe.exe: looks into the running tarvo-bmp.exe from outside, as the
// end-to-end test needs, and drops files on it. Controls are named as in the
// form (the generated control table gives their ids).
//   window-probe.exe focus              the control that has the focus
//   window-probe.exe text NAME          a control's text
//   window-probe.exe width NAME         a control's width in pixels
//   window-probe.exe dpi                the resolution the window is laid out for
//   window-probe.exe client             its client area, W x H
//   window-probe.exe layout [DPI]       every control against the table scaled to
//                                       that resolution (or DPI), and the layout's
//                                       rule: prints each difference, exit 1 if any
//   window-probe.exe dpi-changed DPI    tells the window it was moved onto a
//                                       monitor of DPI pixels per inch
//   window-probe.exe drop NAME PATH     drops the file PATH on the control NAME
//   window-probe.exe message-box        the open message box: caption, then text
//   window-probe.exe open-dialog        the open-file dialog: type list, then name box
//   window-probe.exe icon PROGRAM       the images and language of PROGRAM's MAINICON
//   window-probe.exe manifest PROGRAM   PROGRAM's manifest, as the system reads it
// Output is UTF-8. Exit 2: no window, no such control, or a usage error.
#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "ControlTable.h"
#include "DisplayDpi.h"
#include "DpiScaling.h"
#include "LayoutRules.h"
#include "texts/WideText.h"

namespace {

using tarvo::win32::ControlKind;
using tarvo::win32::ControlRow;
using tarvo::win32::kControls;
using tarvo::win32::kWindow;

constexpr wchar_t kUsage[] =
    L"usage: window-probe.exe focus|text NAME|width NAME|dpi|client|layout [DPI]|dpi-changed DPI|drop NAME PATH|"
    L"message-box|open-dialog|icon PROGRAM|manifest PROGRAM";

void Print(const std::wstring& text) {
  const std::string bytes = tarvo::Utf8FromWide(text) + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

int Fail(const std::wstring& text) {
  Print(text);
  return 2;
}

HWND MainWindow() { return FindWindowW(L"TForm1", nullptr); }

const ControlRow* RowNamed(const wchar_t* name) {
  for (const ControlRow& row : kControls)
    if (std::wcscmp(row.name, name) == 0) return &row;
  return nullptr;
}

const ControlRow* RowWithId(int id) {
  for (const ControlRow& row : kControls)
    if (row.id == id) return &row;
  return nullptr;
}

// The control with `id` anywhere inside `window` (controls stand in group boxes).
HWND FindControl(HWND window, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        if (GetDlgCtrlID(child) != search->id) return TRUE;
        search->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::wstring TextOf(HWND control) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return L"(no answer)";
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                      &copied);
  text.resize(copied);
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// The control's place and size in its parent's client coordinates.
RECT PlaceOf(HWND control) {
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

// The controls where the window's own scaling of the table puts them (at 96
// pixels per inch, the table's places to the pixel), and the layout's rule
// checked on them on its own.
int Layout(HWND window, UINT dpi) {
  int differences = 0;
  const auto differ = [&differences](const std::wstring& what) {
    Print(what);
    ++differences;
  };
  const tarvo::win32::WindowRow scaled = tarvo::win32::ScaledWindow(kWindow, dpi);
  RECT client{};
  GetClientRect(window, &client);
  if (client.right != scaled.clientWidth || client.bottom != scaled.clientHeight)
    differ(L"client area " + std::to_wstring(client.right) + L" x " + std::to_wstring(client.bottom));
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  if (style & (WS_THICKFRAME | WS_MAXIMIZEBOX)) differ(L"the window can be resized or maximised");
  if (!(style & WS_MINIMIZEBOX) || !(style & WS_SYSMENU)) differ(L"the window lacks minimise or the system menu");
  if (TextOf(window) != kWindow.caption) differ(L"caption " + TextOf(window));
  std::vector<RECT> places;
  for (const ControlRow& design : kControls) {
    const ControlRow row = tarvo::win32::ScaledRow(design, dpi);
    const std::wstring name = row.name;
    const HWND control = FindControl(window, row.id);
    if (!control) {
      differ(name + L": missing");
      continue;
    }
    const HWND parent = GetParent(control);
    const HWND expectedParent = row.parent == tarvo::win32::kNoParent ? window : FindControl(window, row.parent);
    if (parent != expectedParent) differ(name + L": another parent");
    const RECT place = PlaceOf(control);
    places.push_back(place);
    const bool status = row.id == tarvo::win32::kLabel4 || row.id == tarvo::win32::kLabel6;
    if (place.left != row.x || place.top != row.y || place.bottom - place.top != row.height ||
        (!status && place.right - place.left != row.width)) {
      differ(name + L": at " + std::to_wstring(place.left) + L"," + std::to_wstring(place.top) + L" size " +
             std::to_wstring(place.right - place.left) + L" x " + std::to_wstring(place.bottom - place.top));
    }
    const bool tabStop = GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP;
    if (tabStop != row.tabStop) differ(name + L": tab stop differs");
    const bool edit = row.kind == ControlKind::kEdit || row.kind == ControlKind::kMemo;
    if (ClassOf(control) != (edit ? L"Edit" : row.kind == ControlKind::kLabel ? L"Static" : L"Button"))
      differ(name + L": class " + ClassOf(control));
  }
  if (places.size() == std::size(kControls)) {
    for (const std::wstring& breach : tarvo::win32::testing::LayoutBreaches(places, {client.right, client.bottom}, dpi))
      differ(breach);
  }
  return differences == 0 ? 0 : 1;
}

// A copy of `size` bytes at `data` in the memory of the process that owns
// `window`, left there; nullptr when that process cannot be written.
void* CopyIntoProcessOf(HWND window, const void* data, std::size_t size) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
  if (!process) return nullptr;
  void* remote = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  const bool written = remote && WriteProcessMemory(process, remote, data, size, nullptr);
  CloseHandle(process);
  return written ? remote : nullptr;
}

// A DROPFILES block as the shell hands it over (the header, then each path
// with its terminator, then one more), made in the window's own process:
// the system passes WM_DROPFILES's handle between processes as it is, so a
// block in this process's memory would be read at a meaningless address
// there. Fixed memory serves as the handle, and DragFinish refuses to free
// memory its heap did not give, which leaves one page behind.
int Drop(HWND target, const std::wstring& path) {
  std::vector<char> block(sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t), '\0');
  DROPFILES files{};
  files.pFiles = sizeof(DROPFILES);
  files.pt = POINT{10, 10};
  files.fNC = FALSE;
  files.fWide = TRUE;
  std::memcpy(block.data(), &files, sizeof files);
  std::memcpy(block.data() + sizeof files, path.c_str(), path.size() * sizeof(wchar_t));
  void* remote = CopyIntoProcessOf(target, block.data(), block.size());
  if (!remote) return Fail(L"cannot write the drop into the window's process");
  if (!PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0)) return Fail(L"PostMessageW failed");
  return 0;
}

// What the system sends a window moved onto a monitor of `dpi` pixels per
// inch: WM_DPICHANGED with the rectangle it suggests, here the window's
// top-left corner with the form's client area at that resolution inside
// the frame the window has (Wine draws frames at its one resolution). The
// rectangle is made in the window's own process, where the message's
// pointer is read.
int DpiChanged(HWND window, UINT dpi) {
  const tarvo::win32::WindowRow scaled = tarvo::win32::ScaledWindow(kWindow, dpi);
  RECT place{};
  RECT client{};
  if (!GetWindowRect(window, &place) || !GetClientRect(window, &client))
    return Fail(L"cannot read the window's rectangle");
  const RECT suggested{place.left, place.top, place.right + scaled.clientWidth - client.right,
                       place.bottom + scaled.clientHeight - client.bottom};
  void* remote = CopyIntoProcessOf(window, &suggested, sizeof suggested);
  if (!remote) return Fail(L"cannot write the rectangle into the window's process");
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote),
                           SMTO_ABORTIFHUNG, 5000, &result)) {
    return Fail(L"no answer to WM_DPICHANGED");
  }
  return 0;
}

// The icon group MAINICON in a program file: each image's size and colour
// count, and the resource's language.
#pragma pack(push, 2)
struct IconDirectoryEntry {  // one entry of an icon group resource
  BYTE width, height, colourCount, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

int IconOf(const std::wstring& program) {
  const HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return Fail(L"cannot read " + program);
  std::vector<WORD> languages;
  EnumResourceLanguagesW(
      module, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */, L"MAINICON",
      [](HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found) -> BOOL {
        reinterpret_cast<std::vector<WORD>*>(found)->push_back(language);
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&languages));
  const HRSRC resource = FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14));
  const auto* group = resource ? static_cast<const BYTE*>(LockResource(LoadResource(module, resource))) : nullptr;
  if (!group) return Fail(L"no MAINICON");
  const WORD count = *reinterpret_cast<const WORD*>(group + 4);
  const auto* entries = reinterpret_cast<const IconDirectoryEntry*>(group + 6);
  for (WORD i = 0; i < count; ++i)
    Print(std::to_wstring(entries[i].width) + L"x" + std::to_wstring(entries[i].height) + L" " +
          std::to_wstring(entries[i].colourCount) + L" colours");
  for (const WORD language : languages) Print(L"language " + std::to_wstring(language));
  return 0;
}

// The manifest the system reads from a program file when it starts it
// (resource 1 of type RT_MANIFEST), printed as it is.
int ManifestOf(const std::wstring& program) {
  const HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return Fail(L"cannot read " + program);
  const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */);
  const auto* text = resource ? static_cast<const char*>(LockResource(LoadResource(module, resource))) : nullptr;
  if (!text) return Fail(L"no manifest");
  const std::string manifest(text, SizeofResource(module, resource));
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), manifest.data(), static_cast<DWORD>(manifest.size()), &written, nullptr);
  return 0;
}

// The dialog box that the window has open: the error box or the open-file dialog.
HWND OwnedDialog(HWND window) {
  struct Search {
    HWND owner;
    HWND found;
  } search{window, nullptr};
  EnumWindows(
      [](HWND candidate, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        if (ClassOf(candidate) != L"#32770" || !IsWindowVisible(candidate) ||
            GetWindow(candidate, GW_OWNER) != search->owner)
          return TRUE;
        search->found = candidate;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int MessageBoxText(HWND window) {
  const HWND box = OwnedDialog(window);
  if (!box) return Fail(L"no message box");
  Print(TextOf(box));
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassOf(child) == L"Static" && !TextOf(child).empty()) Print(TextOf(child));
  }
  return 0;
}

// The open-file dialog's type list and name box (the common dialog's cmb1 and
// cmb13, or edt1 where the name box is a plain field).
int OpenDialogText(HWND window) {
  const HWND dialog = OwnedDialog(window);
  if (!dialog) return Fail(L"no open-file dialog");
  const HWND types = GetDlgItem(dialog, 0x470);
  HWND name = GetDlgItem(dialog, 0x47C);
  if (!name) name = GetDlgItem(dialog, 0x480);
  if (!types || !name) return Fail(L"not an open-file dialog");
  Print(TextOf(types));
  Print(TextOf(name));
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Places in the window's own pixels, whatever its display's scale.
  SetProcessDPIAware();
  const std::vector<std::wstring> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == L"icon") return IconOf(args[1]);
  if (args.size() == 2 && args[0] == L"manifest") return ManifestOf(args[1]);
  const HWND window = MainWindow();
  if (!window) return Fail(L"no tarvo-bmp window");
  if (args.size() == 1 && args[0] == L"focus") {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus)
      return Fail(L"(no focus)");
    const ControlRow* row = RowWithId(GetDlgCtrlID(info.hwndFocus));
    Print(row && FindControl(window, row->id) == info.hwndFocus ? row->name : L"(" + ClassOf(info.hwndFocus) + L")");
    return 0;
  }
  if (args.size() == 1 && args[0] == L"dpi") {
    Print(std::to_wstring(tarvo::win32::WindowDpi(window)));
    return 0;
  }
  if (args.size() == 1 && args[0] == L"client") {
    RECT client{};
    GetClientRect(window, &client);
    Print(std::to_wstring(client.right) + L" x " + std::to_wstring(client.bottom));
    return 0;
  }
  const auto dpiArgument = [&args] { return static_cast<UINT>(std::wcstoul(args[1].c_str(), nullptr, 10)); };
  if (args.size() == 1 && args[0] == L"layout") return Layout(window, tarvo::win32::WindowDpi(window));
  if (args.size() == 2 && args[0] == L"layout") return Layout(window, dpiArgument());
  if (args.size() == 2 && args[0] == L"dpi-changed") return DpiChanged(window, dpiArgument());
  if (args.size() == 1 && args[0] == L"message-box") return MessageBoxText(window);
  if (args.size() == 1 && args[0] == L"open-dialog") return OpenDialogText(window);
  if (args.size() < 2) return Fail(kUsage);
  const ControlRow* row = RowNamed(args[1].c_str());
  const HWND control = row ? FindControl(window, row->id) : nullptr;
  if (!control) return Fail(L"no control " + args[1]);
  if (args.size() == 2 && args[0] == L"text") {
    Print(TextOf(control));
    return 0;
  }
  if (args.size() == 2 && args[0] == L"width") {
    const RECT place = PlaceOf(control);
    Print(std::to_wstring(place.right - place.left));
    return 0;
  }
  if (args.size() == 3 && args[0] == L"drop") return Drop(control, args[2]);
  return Fail(kUsage);
}
