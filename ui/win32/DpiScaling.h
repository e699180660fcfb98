// The window at a display's resolution. The control table holds the form's
// pixels at 96 pixels per inch, where its text is 12 pixels high. At another
// resolution the font's height grows by dpi / 96, and every place and size
// and the client area by the same ratio: with SimSun the text grows by
// exactly that much, and taking the ratio rather than measuring the font
// keeps a stand-in face with other metrics from moving any control.
#pragma once

#include <windows.h>

#include "ControlRow.h"

namespace tarvo::win32 {

// The resolution the form is drawn for.
inline constexpr UINT kDesignDpi = USER_DEFAULT_SCREEN_DPI;

// A length of the form (a place, a size, a font height) at `dpi`, rounded as
// MulDiv rounds: to the nearest pixel, halves away from zero.
int ScaledLength(int designPixels, UINT dpi);

// The row with its place and size at `dpi`. Its edges are scaled rather
// than its size, so controls that only touch at 96 pixels per inch never
// overlap at another resolution, and each stays inside its group box.
ControlRow ScaledRow(const ControlRow& row, UINT dpi);

// The window's client area and font height at `dpi`.
WindowRow ScaledWindow(const WindowRow& window, UINT dpi);

}  // namespace tarvo::win32
