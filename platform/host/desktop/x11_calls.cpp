// x11_calls: the calls the desktop host makes to Xlib itself (its error
// handlers; SDL opens the same library for its own use), through a table
// filled when an X display is found (see os/lazy_library.h).
#include <X11/Xlib.h>

#include "os/lazy_library.h"
#include "platform/host/desktop/desktop_libraries.h"

namespace {

#define X11_CALLS(CALL)        \
  CALL(XGetErrorText)          \
  CALL(XSetErrorHandler)       \
  CALL(XSetIOErrorExitHandler) \
  CALL(XSetIOErrorHandler)

struct X11Calls {
  X11_CALLS(OGIVE_LAZY_SLOT)
} table;

const X11Calls& x11() {
  x11_library().ready_or_die();
  return table;
}

}  // namespace

const LazyLibrary& x11_library() {
  static const LazyLibrary loaded = [] {
    LazyLibrary library("libX11.so.6");
    X11_CALLS(OGIVE_LAZY_FIND)
    return library;
  }();
  return loaded;
}

int XGetErrorText(Display* display, int code, char* buffer_return, int length) {
  return x11().XGetErrorText(display, code, buffer_return, length);
}
XErrorHandler XSetErrorHandler(XErrorHandler handler) { return x11().XSetErrorHandler(handler); }
void XSetIOErrorExitHandler(Display* display, XIOErrorExitHandler handler, void* user_data) {
  x11().XSetIOErrorExitHandler(display, handler, user_data);
}
XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler handler) { return x11().XSetIOErrorHandler(handler); }
