// The X display: its size at start-up and keeping it awake.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>

#include "app/DideveRid.h"

namespace {

// The display SDL draws on; the panel's own display when none is named.
Display* OpenDisplay() {
  // An empty DISPLAY counts as unset, so both cases fall back to the panel's own display :0.0.
  const char* name = getenv("DISPLAY");
  return XOpenDisplay(name && *name ? name : ":0.0");
}

}  // namespace

void ChooseDisplaySize(int xwidth, int xheight, int* width, int* height) {
  // Only these exact width and height pairs are kept; for example 1280x800 is not listed (800x1280
  // is), so it becomes 768x1024.
  static const int kPanelSizes[][2] = {{768, 1024}, {800, 480}, {800, 1280}, {900, 1440}, {768, 1152}, {768, 1360}};
  *width = 768;
  *height = 1024;
  for (const auto& size : kPanelSizes)
    if (xwidth == size[0] && xheight == size[1]) {
      *width = xwidth;
      *height = xheight;
      return;
    }
}

bool ReadXDisplaySize(int* width, int* height) {
  Display* display = OpenDisplay();
  // Reads screen 0 only and closes the connection at once, so the caller keeps just the two
  // numbers.
  if (!display) return false;
  *width = DisplayWidth(display, 0);
  *height = DisplayHeight(display, 0);
  XCloseDisplay(display);
  return true;
}

int vlnosleep() {
  Display* display = OpenDisplay();
  if (!display) {
    printf("SApp::NoSleep() ERROR: Unable to open display.\n");
    return -1;
  }
  // A left Shift press and release sent to the window under the pointer stands for user activity
  // without typing anything; a failed send is only logged and still returns 0.
  XKeyEvent event = {};
  event.display = display;
  event.window = PointerWindow;
  event.root = RootWindow(display, DefaultScreen(display));
  event.subwindow = None;
  event.time = CurrentTime;
  event.x = event.y = 1;
  event.same_screen = True;
  event.keycode = XKeysymToKeycode(display, XK_Shift_L);
  event.type = KeyPress;
  if (!XSendEvent(display, PointerWindow, True, KeyPressMask, reinterpret_cast<XEvent*>(&event)))
    printf("vlnosleep(): Error sending KeyPress event.\n");
  event.type = KeyRelease;
  if (!XSendEvent(display, PointerWindow, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&event)))
    printf("vlnosleep(): Error sending KeyRelease event.\n");
  XFlush(display);
  XCloseDisplay(display);
  return 0;
}
