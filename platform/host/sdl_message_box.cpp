#include "platform/host/sdl_message_box.h"

#include <SDL2/SDL.h>

#include <cstdlib>

void show_error_message_box(const char* message) {
  // Without a display SDL would only fail, but it may say so on the way.
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "ogive", message, nullptr);
}
