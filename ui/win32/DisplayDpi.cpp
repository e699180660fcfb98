/*
 * Finds a resolution by falling back step by step: WindowDpi asks about the window, then
 * MonitorDpi about its monitor, then SystemDpi reads the screen's device context. Each newer
 * system function is looked up on first use, and the result, even nullptr, is kept in a
 * function-local static.
 */
#include "DisplayDpi.h"

#include "Handles.h"

namespace tarvo::win32 {
namespace {

// A function of a system DLL, or nullptr where this Windows lacks it.
template <typename Function>
Function SystemFunction(const wchar_t* library, const char* name) {
  HMODULE module = GetModuleHandleW(library);
  // Searching System32 alone keeps a DLL of the same name beside the program from being loaded.
  // The module is never freed, so the pointers kept from it stay valid.
  if (!module) module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The resolution of the whole system, which is every monitor's before
// Windows 8.1.
UINT SystemDpi() {
  const WindowDc screen(nullptr);
  const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
  // Without a device context or a positive answer this gives 96, so callers never scale by zero.
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

UINT MonitorDpi(HMONITOR monitor) {
  // shcore.dll; 0 asks for the effective resolution (MDT_EFFECTIVE_DPI).
  using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const auto getDpiForMonitor = SystemFunction<GetDpiForMonitorFunction>(L"shcore.dll", "GetDpiForMonitor");
  UINT dpiX = 0;
  UINT dpiY = 0;
  if (monitor && getDpiForMonitor && SUCCEEDED(getDpiForMonitor(monitor, 0, &dpiX, &dpiY)) && dpiY > 0) return dpiY;
  return SystemDpi();
}

UINT WindowDpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = SystemFunction<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
  if (getDpiForWindow) {
    // Zero means the window is not valid; the monitor lookup below then settles on the primary
    // one.
    if (const UINT dpi = getDpiForWindow(window)) return dpi;
  }
  return MonitorDpi(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY));
}

bool AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
  using AdjustFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = SystemFunction<AdjustFunction>(L"user32.dll", "AdjustWindowRectExForDpi");
  if (adjustForDpi) return adjustForDpi(&rect, style, FALSE, exStyle, dpi);
  // Here `dpi` goes unused: the frame gets the system's own metrics.
  return AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

}  // namespace tarvo::win32
