// sdl_x11: the X11 error handler.
#include "platform/host/sdl_x11.h"

#include <cstdio>

#include <X11/Xlib.h>

namespace {

// Stays set until take_x11_window_lost() reads it, so several refusals before one read count as a
// single loss.
bool window_lost = false;

int on_x11_error(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    window_lost = true;
    // Xlib ignores the value; returning at all is what keeps the run alive.
    return 0;
  }
  char text[128];
  XGetErrorText(display, error->error_code, text, sizeof text);  // no request to the server
  std::fprintf(stderr, "ogive: the X server refused a request (%s, request %d.%d)\n", text,
               error->request_code, error->minor_code);
  return 0;
}

}  // namespace

// The handler is one for the whole process and replaces any set before.
void watch_x11_errors() { XSetErrorHandler(on_x11_error); }

bool take_x11_window_lost() {
  const bool lost = window_lost;
  window_lost = false;
  return lost;
}
