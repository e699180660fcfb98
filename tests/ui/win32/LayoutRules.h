// The rule the Win32 window's layout keeps at every display resolution,
// checked on the places its controls have (in the window, or as the scaling
// function computes them): each control within a pixel of its place in the
// form scaled by dpi / 96, inside its parent, and overlapping no control
// that it does not overlap in the form.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tarvo::win32::testing {

// `places[i]` is where control kControls[i] stands, in its parent's client
// coordinates; `client` is the window's client area. Returns one line per
// breach of the rule. The status labels' widths follow their texts, so only
// their left edge, top edge and height are held to the form.
std::vector<std::wstring> LayoutBreaches(const std::vector<RECT>& places, SIZE client, UINT dpi);

}  // namespace tarvo::win32::testing
