// Where the window and the open-file dialog appear, for both toolkits.
#pragma once

namespace tarvo::form {

struct Rect {
  int left, top, width, height;
};

struct Point {
  int x, y;
};

// The main window, `width` x `height` with its frame, on the primary
// screen's `area`: centred, each coordinate raised to the area's edge if the
// window is larger.
Point WindowPosition(Rect area, int width, int height);

// The open-file dialog, `width` x `height` with its frame, on the work
// `area` of the monitor of the active window: centred across, with a third
// of the free height above it and two thirds below.
Point DialogPosition(Rect area, int width, int height);

}  // namespace tarvo::form
