// x11_errors: the X11 error handlers.
#include "platform/host/desktop/x11_errors.h"

#include <atomic>
#include <cstdio>

#include <sys/socket.h>

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

bool window_lost = false;
std::atomic<bool> server_lost{false};
std::atomic<Display*> surviving{nullptr};  // the connection whose loss the run outlives

int on_x11_error(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    window_lost = true;
    return 0;
  }
  char text[128];
  XGetErrorText(display, error->error_code, text, sizeof text);  // no request to the server
  std::fprintf(stderr, "ogive: the X server refused a request (%s, request %d.%d)\n", text, error->request_code,
               error->minor_code);
  return 0;
}

// Called by Xlib once per connection that breaks, the display unlocked;
// then Xlib calls the connection's exit handler, which ends the process
// unless survive_x11_server_loss replaced it.
int on_x11_io_error(Display* display) {
  if (display != surviving) {
    // Not yet the window's connection (the window is still being made):
    // Xlib ends the process after this, as it always did.
    std::fprintf(stderr, "ogive: lost the connection to the X server\n");
    return 0;
  }
  if (!server_lost.exchange(true)) {
    std::fprintf(stderr, "ogive: lost the connection to the X server; the run ends as if the window were closed\n");
  }
  return 0;
}

// Returning leaves the connection marked broken: Xlib answers every later
// request on it at once, without the server.
void keep_running(Display*, void*) {}

}  // namespace

void watch_x11_errors() {
  XSetErrorHandler(on_x11_error);
  XSetIOErrorHandler(on_x11_io_error);
}

bool take_x11_window_lost() {
  const bool lost = window_lost;
  window_lost = false;
  return lost;
}

void survive_x11_server_loss(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  XSetIOErrorExitHandler(info.info.x11.display, keep_running, nullptr);
  surviving = info.info.x11.display;
}

bool x11_server_lost() { return server_lost.load(); }

void cut_x11_connection() {
  Display* display = surviving.load();
  // ConnectionNumber reads the descriptor from the Display itself: no call
  // into Xlib, whose lock the blocked call holds.
  if (display != nullptr) shutdown(ConnectionNumber(display), SHUT_RDWR);
}

void forget_x11_connection() { surviving = nullptr; }
