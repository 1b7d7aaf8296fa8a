#include "platform/host/desktop/message_box.h"

#include <SDL2/SDL.h>

#include "platform/host/desktop/desktop_host.h"
#include "platform/host/desktop/desktop_libraries.h"

namespace {

void show_message_box(Uint32 kind, const char* message) {
  // Without a display SDL would only fail, but it may say so on the way.
  const DesktopDisplays displays = desktop_displays();
  if (!displays.x11 && !displays.wayland) return;
  if (!load_desktop_libraries(false, "no message box")) return;
  SDL_ShowSimpleMessageBox(kind, "ogive", message, nullptr);
}

}  // namespace

void show_error_message_box(const char* message) { show_message_box(SDL_MESSAGEBOX_ERROR, message); }

void show_note_message_box(const char* message) { show_message_box(SDL_MESSAGEBOX_WARNING, message); }
