// A helper of the window's end-to-end test that does to a window of the X
// display what a window manager or a task bar would:
//   x11_window close WINDOW   asks it to close (WM_DELETE_WINDOW, as its close
//                             box or Alt+F4 would under a window manager)
//   x11_window icon WINDOW    prints the size of the icon it offers a task
//                             bar (the first image of _NET_WM_ICON), e.g. 32x32
//   x11_window xft-dpi DPI    sets the display's text resolution, Xft.dpi, as
//                             a desktop's scale setting does (144 at 150 %)
// WINDOW is a window id as xdotool prints it. Exit status 0 done, 1 failed,
// 2 usage.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

int Close(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  if (!XSendEvent(display, window, False, NoEventMask, &event)) return 1;
  XSync(display, False);
  return 0;
}

int PrintIconSize(Display* display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 2, False,
                                        XA_CARDINAL, &type, &format, &count, &remaining, &data);
  int result = 1;
  if (status == Success && type == XA_CARDINAL && format == 32 && count == 2) {
    const auto* size = reinterpret_cast<const long*>(data);  // 32-bit items come as longs
    std::printf("%ldx%ld\n", size[0], size[1]);
    result = 0;
  } else {
    std::printf("none\n");
  }
  if (data) XFree(data);
  return result;
}

// The display's X resources (RESOURCE_MANAGER on the root window, which
// xrdb sets) become the one line "Xft.dpi: DPI".
int SetXftDpi(Display* display, unsigned long dpi) {
  const std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
  XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
  XSync(display, False);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kUsage = "usage: x11_window close|icon WINDOW | x11_window xft-dpi DPI\n";
  if (argc != 3) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  const std::string_view command = argv[1];
  const unsigned long number = std::strtoul(argv[2], nullptr, 0);
  if ((command != "close" && command != "icon" && command != "xft-dpi") || number == 0) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x11_window: cannot open the display\n");
    return 1;
  }
  const int result = command == "xft-dpi" ? SetXftDpi(display, number)
                     : command == "close" ? Close(display, static_cast<Window>(number))
                                          : PrintIconSize(display, static_cast<Window>(number));
  XCloseDisplay(display);
  return result;
}
