#include "MainWindow.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <string_view>
#include <optional>
#include <system_error>
#include <vector>

#include "DisplayDpi.h"
#include "DpiScaling.h"
#include "form/Placement.h"
#include "texts/WideText.h"
#include "form/SongFont.h"

namespace tarvo::win32 {
namespace {

// The form's class name, as the system knows the window.
constexpr wchar_t kWindowClass[] = L"TForm1";
// A single fixed frame with the system menu, minimise and close; no
// maximise, no sizing border. Tab and Shift+Tab go into the group boxes.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;

[[noreturn]] void ThrowLastError(const char* what) {
  throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

// The executable's file name without its folder, for the application title.
std::wstring ExecutableFileName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(path.find_last_of(L"\\/") + 1);
}

// The form's font in the character set the form asks for (ANSI_CHARSET),
// or, where that gives a face without Chinese characters (Wine picks
// another face for a Chinese one in that set), the first stand-in in any
// set that holds them, checked by one of them, 宋. `height` is CreateFontW's.
UniqueFont CreateWindowFont(int height) {
  std::vector<std::wstring> faces = {kWindow.fontFace};
  for (const std::string_view face : form::kSongFontStandIns) faces.push_back(WideText(face));
  const WindowDc screen(nullptr);
  UniqueFont first;
  for (const BYTE charset : {ANSI_CHARSET, DEFAULT_CHARSET}) {
    for (const std::wstring& face : faces) {
      UniqueFont font(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                  DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
      if (!font) continue;
      const HGDIOBJ previous = SelectObject(screen.get(), font.get());
      WORD glyph = 0xFFFF;
      const bool chinese = GetGlyphIndicesW(screen.get(), L"\u5B8B", 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
                           glyph != 0xFFFF;
      SelectObject(screen.get(), previous);
      if (chinese) return font;
      if (!first) first = std::move(font);
    }
  }
  return first;
}

// The window's size with its frame around the form's client area at `dpi`;
// nothing where the system cannot tell the frame.
std::optional<SIZE> FramedSize(UINT dpi) {
  const WindowRow scaled = ScaledWindow(kWindow, dpi);
  RECT outer{0, 0, scaled.clientWidth, scaled.clientHeight};
  if (!AdjustWindowRectForDpi(outer, kWindowStyle, kWindowExStyle, dpi)) return std::nullopt;
  return SIZE{outer.right - outer.left, outer.bottom - outer.top};
}

// The folder the program started in.
std::string CurrentFolder() {
  std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
  folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
  return Utf8FromWide(folder);
}

std::size_t IndexOf(int id) {
  const auto* row = std::find_if(std::begin(kControls), std::end(kControls),
                                  [id](const ControlRow& control) { return control.id == id; });
  return static_cast<std::size_t>(row - std::begin(kControls));
}

struct WindowStyle {
  const wchar_t* windowClass;
  DWORD style;
  DWORD exStyle;
};

WindowStyle StyleOf(const ControlRow& row) {
  const DWORD common = WS_CHILD | WS_VISIBLE | (row.tabStop ? WS_TABSTOP : 0);
  switch (row.kind) {
    case ControlKind::kGroupBox:
      // A container of its controls: Tab goes through them.
      return {L"BUTTON", common | BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
    case ControlKind::kLabel:
      return {L"STATIC", common | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
    case ControlKind::kEdit:
      return {L"EDIT", common | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::kButton:
      return {L"BUTTON", common | BS_PUSHBUTTON, 0};
    case ControlKind::kCheckBox:
      return {L"BUTTON", common | BS_AUTOCHECKBOX, 0};
    case ControlKind::kMemo:
      return {L"EDIT",
              common | ES_LEFT | ES_MULTILINE | (row.readOnly ? ES_READONLY : 0) |
                  (row.wordWrap ? 0 : ES_AUTOHSCROLL),
              WS_EX_CLIENTEDGE};
  }
  return {L"STATIC", common, 0};
}

int FieldId(form::Field field) {
  return std::find_if(std::begin(kFieldControls), std::end(kFieldControls),
                      [field](const FieldControl& control) { return control.field == field; })
      ->id;
}

int StatusId(form::StatusLabel label) {
  return std::find_if(std::begin(kStatusControls), std::end(kStatusControls),
                      [label](const StatusControl& control) { return control.label == label; })
      ->id;
}

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance)
    : instance_(instance),
      // The window opens on the primary monitor, laid out for its resolution.
      dpi_(MonitorDpi(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY))),
      font_(CreateWindowFont(ScaledWindow(kWindow, dpi_).fontHeight)),
      form_(static_cast<form::FormView&>(*this), dialog_, Utf8FromWide(ExecutableFileName()), CurrentFolder()) {
  if (!font_) ThrowLastError("CreateFontW");
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance_;
  windowClass.hIcon = LoadIconW(instance_, L"MAINICON");
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    ThrowLastError("RegisterClassExW");

  // The client area has the form's size; the frame comes around it. The
  // window opens centred on the primary screen.
  const std::optional<SIZE> size = FramedSize(dpi_);
  if (!size) ThrowLastError("AdjustWindowRectEx");
  const form::Point at =
      form::WindowPosition({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, size->cx, size->cy);
  if (!CreateWindowExW(kWindowExStyle, kWindowClass, kWindow.caption, kWindowStyle, at.x, at.y, size->cx, size->cy,
                       nullptr, nullptr, instance_, this)) {
    ThrowLastError("CreateWindowExW");
  }
  dialog_.SetOwner(window_);
  CreateControls();
  // Should the system have put it on a monitor of another scale after all.
  if (const UINT dpi = WindowDpi(window_); dpi != dpi_) LayOut(dpi, nullptr);
  built_ = true;
}

MainWindow::~MainWindow() {
  if (window_) DestroyWindow(window_);
}

HWND MainWindow::Control(int id) const {
  const std::size_t index = IndexOf(id);
  return index < controls_.size() ? controls_[index] : nullptr;
}

void MainWindow::CreateControls() {
  for (std::size_t i = 0; i < std::size(kControls); ++i) {
    const ControlRow row = ScaledRow(kControls[i], dpi_);
    const WindowStyle style = StyleOf(row);
    const HWND parent = row.parent == kNoParent ? window_ : Control(row.parent);
    const HWND control = CreateWindowExW(style.exStyle, style.windowClass, row.text, style.style, row.x, row.y,
                                         row.width, row.height, parent,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), instance_, nullptr);
    if (!control) ThrowLastError("CreateWindowExW");
    controls_[i] = control;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    switch (row.kind) {
      case ControlKind::kEdit:
      case ControlKind::kMemo:
        SendMessageW(control, EM_SETLIMITTEXT, 0, 0);  // no length limit
        break;
      case ControlKind::kCheckBox:
        SendMessageW(control, BM_SETCHECK, row.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
      default:
        break;
    }
    if (row.kind == ControlKind::kGroupBox) {
      SetWindowSubclass(control, GroupProc, 0, reinterpret_cast<DWORD_PTR>(this));
      if (row.dropHandler) DragAcceptFiles(control, TRUE);
    }
    if (row.kind == ControlKind::kMemo) SetWindowSubclass(control, MemoProc, 0, 0);
  }
}

void MainWindow::LayOut(UINT dpi, const RECT* outer) {
  UniqueFont font = CreateWindowFont(ScaledWindow(kWindow, dpi).fontHeight);
  if (!font) return;  // no font at that size: the window stays as it is
  dpi_ = dpi;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const ControlRow row = ScaledRow(kControls[i], dpi);
    SetWindowPos(controls_[i], nullptr, row.x, row.y, row.width, row.height, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
  }
  font_ = std::move(font);  // the old one is deleted now that no control uses it
  for (const StatusControl& status : kStatusControls) FitStatusLabel(status.id);

  if (outer) {
    SetWindowPos(window_, nullptr, outer->left, outer->top, outer->right - outer->left, outer->bottom - outer->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (const std::optional<SIZE> size = FramedSize(dpi)) {
    SetWindowPos(window_, nullptr, 0, 0, size->cx, size->cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void MainWindow::Show(int showCommand) {
  ShowWindow(window_, showCommand);
  UpdateWindow(window_);
}

LRESULT CALLBACK MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  // The form's handlers let nothing out; this keeps anything else (memory
  // running out) from crossing into the system's code.
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_CTLCOLORSTATIC:
      return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DPICHANGED:
      // Moved onto a monitor of another scale: laid out for it, in the
      // rectangle the system suggests.
      LayOut(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_ACTIVATE:
      if (HIWORD(wParam)) break;  // minimised: no control to give the focus to
      OnActivate(LOWORD(wParam) != WA_INACTIVE);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

// The controls inside a group box report to the group box: it passes their
// notifications and colour requests on to the window, and takes the files
// dropped on it or on them.
LRESULT CALLBACK MainWindow::GroupProc(HWND group, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR self) {
  auto* window = reinterpret_cast<MainWindow*>(self);
  switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      return SendMessageW(window->window_, message, wParam, lParam);
    case WM_NCHITTEST:
      return HTCLIENT;  // a group box lets the mouse through; drops must land on it
    case WM_ERASEBKGND: {
      // The window paints nothing under its group boxes, which hold controls.
      RECT client;
      GetClientRect(group, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_DROPFILES:
      try {
        window->OnDropFiles(GetDlgCtrlID(group), reinterpret_cast<HDROP>(wParam));
      } catch (...) {
        // out of memory for the path: the drop is lost
      }
      return 0;
    case WM_NCDESTROY:
      RemoveWindowSubclass(group, GroupProc, 0);
      break;
    default:
      break;
  }
  return DefSubclassProc(group, message, wParam, lParam);
}

// The instructions are read-only: Tab leaves them as it leaves any control,
// and Return presses nothing.
LRESULT CALLBACK MainWindow::MemoProc(HWND memo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_GETDLGCODE)
    return DefSubclassProc(memo, message, wParam, lParam) & ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
  if (message == WM_NCDESTROY) RemoveWindowSubclass(memo, MemoProc, 0);
  return DefSubclassProc(memo, message, wParam, lParam);
}

void MainWindow::OnCommand(int id, int code) {
  if (!built_) return;
  if (id == IDOK) {
    // Return, which IsDialogMessageW reports so when no button is the
    // default: it presses the focused push button, if any.
    const HWND focus = GetFocus();
    const std::size_t index = std::find(controls_.begin(), controls_.end(), focus) - controls_.begin();
    if (focus && index < controls_.size() && kControls[index].kind == ControlKind::kButton)
      OnCommand(kControls[index].id, BN_CLICKED);
    return;
  }
  const std::size_t index = IndexOf(id);
  if (index >= std::size(kControls)) return;
  const ControlRow& row = kControls[index];
  const bool fires = (row.event == ControlEvent::kClick && code == BN_CLICKED) ||
                     (row.event == ControlEvent::kChange && code == EN_CHANGE);
  if (fires && row.handler) (form_.*row.handler)();
}

void MainWindow::OnDropFiles(int groupId, HDROP drop) {
  std::wstring path;
  if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
    path.resize(DragQueryFileW(drop, 0, nullptr, 0));
    path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size() + 1)));
  }
  DragFinish(drop);
  const std::size_t index = IndexOf(groupId);
  if (!built_ || path.empty() || index >= std::size(kControls) || !kControls[index].dropHandler) return;
  (form_.*kControls[index].dropHandler)(Utf8FromWide(path));
}

// Leaving the window (a dialog, the error box, another program) keeps the
// focused control; coming back gives it the focus again, the first field
// the first time.
void MainWindow::OnActivate(bool active) {
  if (!active) {
    const HWND focus = GetFocus();
    if (focus && IsChild(window_, focus)) lastFocus_ = focus;
    return;
  }
  if (!lastFocus_ || !IsWindow(lastFocus_)) lastFocus_ = GetNextDlgTabItem(window_, nullptr, FALSE);
  if (lastFocus_) SetFocus(lastFocus_);
}

// The read-only instructions show on the window colour like an edit field,
// not on the button face that read-only edit controls take by default.
LRESULT MainWindow::OnControlColour(HDC dc, HWND control) {
  if (control == Control(kMemo1)) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
  }
  return DefWindowProcW(window_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
}

std::string MainWindow::Text(form::Field field) const { return Utf8FromWide(WindowText(Control(FieldId(field)))); }

// The edit control reports EN_CHANGE for the new text, which runs the
// field's change handler as typing does.
void MainWindow::SetText(form::Field field, std::string_view text) {
  SetWindowTextW(Control(FieldId(field)), WideText(text).c_str());
}

bool MainWindow::CheckBox1Checked() const {
  return SendMessageW(Control(kCheckBox1), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void MainWindow::SetStatus(form::StatusLabel label, std::string_view text) {
  const int id = StatusId(label);
  SetWindowTextW(Control(id), WideText(text).c_str());
  FitStatusLabel(id);
}

// A status label is as wide as its text in the window's font, and as wide
// as a space when empty.
void MainWindow::FitStatusLabel(int id) {
  const HWND control = Control(id);
  std::wstring text = WindowText(control);
  if (text.empty()) text = L" ";
  const WindowDc dc(control);
  const HGDIOBJ previous = SelectObject(dc.get(), font_.get());
  SIZE extent{};
  GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc.get(), previous);
  SetWindowPos(control, nullptr, 0, 0, extent.cx, ScaledRow(kControls[IndexOf(id)], dpi_).height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::ShowErrorBox(std::string_view caption, std::string_view text) {
  MessageBoxW(window_, WideText(text).c_str(), WideText(caption).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace tarvo::win32
