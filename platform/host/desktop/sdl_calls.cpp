// sdl_calls: the calls made to SDL2, through a table filled when a display
// is found (see os/lazy_library.h).
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include "os/lazy_library.h"
#include "platform/host/desktop/desktop_libraries.h"
#include "platform/host/desktop/window_watchdog.h"

namespace {

// SDL_GetKeyName: the tests name the keys with it.
#define SDL_CALLS(CALL)              \
  CALL(SDL_AllocFormat)              \
  CALL(SDL_CloseAudioDevice)         \
  CALL(SDL_ConvertPixels)            \
  CALL(SDL_CreateWindow)             \
  CALL(SDL_DestroyWindow)            \
  CALL(SDL_FillRect)                 \
  CALL(SDL_FreeFormat)               \
  CALL(SDL_GetCurrentVideoDriver)    \
  CALL(SDL_GetDisplayUsableBounds)   \
  CALL(SDL_GetError)                 \
  CALL(SDL_GetKeyName)               \
  CALL(SDL_GetWindowSize)            \
  CALL(SDL_GetWindowSurface)         \
  CALL(SDL_GetWindowWMInfo)          \
  CALL(SDL_HideWindow)               \
  CALL(SDL_Init)                     \
  CALL(SDL_InitSubSystem)            \
  CALL(SDL_LockSurface)              \
  CALL(SDL_MapRGB)                   \
  CALL(SDL_OpenAudioDevice)          \
  CALL(SDL_PauseAudioDevice)         \
  CALL(SDL_PollEvent)                \
  CALL(SDL_PushEvent)                \
  CALL(SDL_Quit)                     \
  CALL(SDL_QuitSubSystem)            \
  CALL(SDL_SetHint)                  \
  CALL(SDL_SetHintWithPriority)      \
  CALL(SDL_SetWindowMinimumSize)     \
  CALL(SDL_ShowCursor)               \
  CALL(SDL_ShowSimpleMessageBox)     \
  CALL(SDL_StartTextInput)           \
  CALL(SDL_UnlockSurface)            \
  CALL(SDL_UpdateWindowSurface)      \
  CALL(SDL_UpdateWindowSurfaceRects) \
  CALL(SDL_WaitEventTimeout)         \
  CALL(SDL_WarpMouseInWindow)

// Defines SDL's functions under their own names, so the host calls them as usual while each
// forwards to the library loaded at run time. The list of names is expanded twice: here into the
// table's slots, and in sdl_library() into the lookups. A forwarder calls sdl(), which checks the
// library and returns a temporary whose arrow leads to the table; that temporary holds the mark
// the watchdog counts. SDL_PushEvent alone goes unmarked. A new function needs both a list entry
// and a forwarder.
struct SdlCalls {
  SDL_CALLS(OGIVE_LAZY_SLOT)
} table;

// The table, with the host marked inside the window system until the end
// of the call's full expression (window_watchdog.h).
class MarkedCall {
 public:
  const SdlCalls* operator->() const { return &table; }

 private:
  WindowCall inside_;
};

MarkedCall sdl() {
  // Comes before the mark is made, so time spent here does not count as a window call.
  sdl_library().ready_or_die();
  // WindowCall cannot be copied, so the object is built directly in the caller's expression:
  // calls_begun rises once, and calls_open goes up and down once.
  return {};
}

// For the waking thread, whose posted event is no call of the host's.
const SdlCalls& sdl_unmarked() {
  sdl_library().ready_or_die();
  return table;
}

}  // namespace

// The static's initialiser runs once, even if the waking thread and the host arrive together.
const LazyLibrary& sdl_library() {
  static const LazyLibrary loaded = [] {
    LazyLibrary library("libSDL2-2.0.so.0");
    SDL_CALLS(OGIVE_LAZY_FIND)
    return library;
  }();
  return loaded;
}

// ---- start, hints, errors ------------------------------------------------------

int SDL_Init(Uint32 flags) { return sdl()->SDL_Init(flags); }
int SDL_InitSubSystem(Uint32 flags) { return sdl()->SDL_InitSubSystem(flags); }
void SDL_Quit() { sdl()->SDL_Quit(); }
void SDL_QuitSubSystem(Uint32 flags) { sdl()->SDL_QuitSubSystem(flags); }
SDL_bool SDL_SetHint(const char* name, const char* value) { return sdl()->SDL_SetHint(name, value); }
SDL_bool SDL_SetHintWithPriority(const char* name, const char* value, SDL_HintPriority priority) {
  return sdl()->SDL_SetHintWithPriority(name, value, priority);
}
const char* SDL_GetCurrentVideoDriver() { return sdl()->SDL_GetCurrentVideoDriver(); }
const char* SDL_GetError() { return sdl()->SDL_GetError(); }
// The mark stays up for as long as the user leaves the box open. If the watcher is running
// meanwhile, it takes the box for a stuck call and ends the run 1500 ms after first seeing it.
int SDL_ShowSimpleMessageBox(Uint32 flags, const char* title, const char* message, SDL_Window* window) {
  return sdl()->SDL_ShowSimpleMessageBox(flags, title, message, window);
}

// ---- the window ------------------------------------------------------------------

int SDL_GetDisplayUsableBounds(int displayIndex, SDL_Rect* rect) {
  return sdl()->SDL_GetDisplayUsableBounds(displayIndex, rect);
}
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  return sdl()->SDL_CreateWindow(title, x, y, w, h, flags);
}
void SDL_DestroyWindow(SDL_Window* window) { sdl()->SDL_DestroyWindow(window); }
void SDL_HideWindow(SDL_Window* window) { sdl()->SDL_HideWindow(window); }
void SDL_SetWindowMinimumSize(SDL_Window* window, int min_w, int min_h) {
  sdl()->SDL_SetWindowMinimumSize(window, min_w, min_h);
}
void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) { sdl()->SDL_GetWindowSize(window, w, h); }
// SDL checks info->version, so the caller fills it with SDL_VERSION first, as
// survive_x11_server_loss does.
SDL_bool SDL_GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info) {
  return sdl()->SDL_GetWindowWMInfo(window, info);
}

// ---- the window's pixels ---------------------------------------------------------

SDL_Surface* SDL_GetWindowSurface(SDL_Window* window) { return sdl()->SDL_GetWindowSurface(window); }
int SDL_UpdateWindowSurface(SDL_Window* window) { return sdl()->SDL_UpdateWindowSurface(window); }
int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int numrects) {
  return sdl()->SDL_UpdateWindowSurfaceRects(window, rects, numrects);
}
// The mark ends when this returns: pixels written between lock and unlock are outside any window
// call.
int SDL_LockSurface(SDL_Surface* surface) { return sdl()->SDL_LockSurface(surface); }
void SDL_UnlockSurface(SDL_Surface* surface) { sdl()->SDL_UnlockSurface(surface); }
int SDL_FillRect(SDL_Surface* dst, const SDL_Rect* rect, Uint32 color) { return sdl()->SDL_FillRect(dst, rect, color); }
SDL_PixelFormat* SDL_AllocFormat(Uint32 pixel_format) { return sdl()->SDL_AllocFormat(pixel_format); }
void SDL_FreeFormat(SDL_PixelFormat* format) { sdl()->SDL_FreeFormat(format); }
Uint32 SDL_MapRGB(const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b) {
  return sdl()->SDL_MapRGB(format, r, g, b);
}
int SDL_ConvertPixels(int width, int height, Uint32 src_format, const void* src, int src_pitch, Uint32 dst_format,
                      void* dst, int dst_pitch) {
  return sdl()->SDL_ConvertPixels(width, height, src_format, src, src_pitch, dst_format, dst, dst_pitch);
}

// ---- input -----------------------------------------------------------------------

int SDL_PollEvent(SDL_Event* event) { return sdl()->SDL_PollEvent(event); }
// A mark here would raise calls_begun, and the watcher, seeing a new number, would restart its
// clock: with call 7 stuck for 450 ms, a push counted as call 8 would put the cut off by another
// 500 ms.
int SDL_PushEvent(SDL_Event* event) { return sdl_unmarked().SDL_PushEvent(event); }
// A wait is marked like any other call. Time slept before an end request does not count, but one
// still open 500 ms after the watcher first sees it gets the connection cut, so the event posted
// through SDL_PushEvent has to end it sooner.
int SDL_WaitEventTimeout(SDL_Event* event, int timeout) { return sdl()->SDL_WaitEventTimeout(event, timeout); }
int SDL_ShowCursor(int toggle) { return sdl()->SDL_ShowCursor(toggle); }
void SDL_WarpMouseInWindow(SDL_Window* window, int x, int y) { sdl()->SDL_WarpMouseInWindow(window, x, y); }
void SDL_StartTextInput() { sdl()->SDL_StartTextInput(); }
const char* SDL_GetKeyName(SDL_Keycode key) { return sdl()->SDL_GetKeyName(key); }

// ---- sound -----------------------------------------------------------------------

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int allowed_changes) {
  return sdl()->SDL_OpenAudioDevice(device, iscapture, desired, obtained, allowed_changes);
}
void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) { sdl()->SDL_PauseAudioDevice(dev, pause_on); }
// Once this returns the audio callback no longer runs, which lets SdlSpeaker, the callback's
// userdata, be destroyed afterwards.
void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) { sdl()->SDL_CloseAudioDevice(dev); }
