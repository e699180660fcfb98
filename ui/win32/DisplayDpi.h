// The resolution of the display a window stands on, asked of the system in
// the newest way it knows: per window (Windows 10 1607 and later), per
// monitor (Windows 8.1 and later), or else the system's one resolution.
// The newer functions are looked up when the program runs, so that it also
// starts where they are missing.
#pragma once

#include <windows.h>

namespace tarvo::win32 {

// Pixels per inch of `monitor` (96 at 100 % scale).
UINT MonitorDpi(HMONITOR monitor);

// Pixels per inch that `window` is drawn at: those of its monitor.
UINT WindowDpi(HWND window);

// Grows a client rectangle to the window's outer one, the frame and title
// bar at `dpi`.
bool AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi);

}  // namespace tarvo::win32
