/*
 * Scales copies of the control table's values through one rounding function, leaving the originals
 * at 96 pixels per inch.
 */
#include "DpiScaling.h"

namespace tarvo::win32 {

int ScaledLength(int designPixels, UINT dpi) {
  return MulDiv(designPixels, static_cast<int>(dpi), static_cast<int>(kDesignDpi));
}

ControlRow ScaledRow(const ControlRow& row, UINT dpi) {
  ControlRow scaled = row;
  scaled.x = ScaledLength(row.x, dpi);
  scaled.y = ScaledLength(row.y, dpi);
  // At 120 dpi, x 10 and width 15 give edges 13 and 31, so 18; scaling 15 alone gives 19,
  // overlapping a neighbour at 31.
  scaled.width = ScaledLength(row.x + row.width, dpi) - scaled.x;
  scaled.height = ScaledLength(row.y + row.height, dpi) - scaled.y;
  return scaled;
}

WindowRow ScaledWindow(const WindowRow& window, UINT dpi) {
  WindowRow scaled = window;
  scaled.clientWidth = ScaledLength(window.clientWidth, dpi);
  scaled.clientHeight = ScaledLength(window.clientHeight, dpi);
  scaled.fontHeight = ScaledLength(window.fontHeight, dpi);
  return scaled;
}

}  // namespace tarvo::win32
