// desktop_host: the window, the frames, the input events and the waits.
#include "platform/host/desktop/desktop_host.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include "os/exit_guard.h"
#include "os/file_watch.h"
#include "os/shown_text.h"
#include "platform/host/desktop/desktop_libraries.h"
#include "platform/host/desktop/display_probe.h"
#include "platform/host/desktop/frame_trace.h"
#include "platform/host/desktop/session_bus.h"
#include "platform/host/desktop/speaker.h"
#include "platform/host/desktop/window_keys.h"
#include "platform/host/desktop/window_layout.h"
#include "platform/host/desktop/window_paint.h"
#include "platform/host/desktop/window_watchdog.h"
#include "platform/host/desktop/x11_errors.h"
#include "platform/host/shared/dac_level.h"
#include "platform/host/shared/pointer_queue.h"
#include "platform/pc.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPaletteSize = 16;
// About one frame of a 60 Hz display: drawing shows as it grows, and a
// million drawing operations still present only some sixty times a second.
constexpr auto kFrameInterval = std::chrono::milliseconds(16);
// How long one sleep on the event queue lasts at most when no thread can
// wake it at an end request (EndRequestWaker could not start): SDL's wait
// goes back to sleep after a signal, so this bounds how long a request
// takes to be noticed.
constexpr int kWaitSliceMs = 100;
// With the waker, an end request and every event end the sleep at once;
// only a lost X server does not (SDL's wait never returns on the broken
// connection, and an event posted then would make SDL write to its second
// connection, whose loss ends the process): one look a second finds it.
constexpr int kIdleWaitMs = 1000;
// A button is held and a key waits that the program will not read before
// the release: sleep briefly instead of spinning through the polls.
constexpr int kHeldButtonNapMs = 5;

// A palette entry (0x00BBGGRR, 6-bit levels) as a pixel of `format`.
uint32_t pixel_of(uint32_t entry, const SDL_PixelFormat* format) {
  return SDL_MapRGB(format, dac_level_to_channel(entry), dac_level_to_channel(entry >> 8),
                    dac_level_to_channel(entry >> 16));
}

unsigned mask_of(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

std::string window_title() {
  std::error_code failed;
  std::filesystem::path folder = std::filesystem::current_path(failed);
  const std::string title = failed ? std::string("ogive") : "ogive - " + folder.string();
  return host_notice().empty() ? title : title + " - " + host_notice();
}

// After an end request the process is about to end, and the X server
// drops the window with the connection. The calls that wait for the
// server's answer are left out then: hiding a window waits for the server
// to say it is unmapped, destroying or ending the video system hides first,
// and on a server that stopped answering that wait never ends (once the
// connection is cut it spins on the dead connection).
bool leave_window_to_the_end() { return exit_requested() || x11_server_lost(); }

// Ends the video system after everything else of the host is gone (the
// speaker closes its device first): declared first, destroyed last.
struct VideoSystem {
  VideoSystem() = default;
  // With the X server gone, ending the video system never comes back
  // (it still talks to the server): the process ends without; so it does
  // after an end request (leave_window_to_the_end).
  ~VideoSystem() {
    if (!leave_window_to_the_end()) SDL_Quit();
    forget_window_connections();
  }
  VideoSystem(const VideoSystem&) = delete;
  VideoSystem& operator=(const VideoSystem&) = delete;
};

// An event that only ends the window's wait; the loops around the wait
// then find why (an end request, the X server lost).
void post_wake_event() {
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;
  SDL_PushEvent(&wake);
}

// Wakes the window's event wait at an end request. SDL's wait sleeps on
// through a signal until an event comes, so a thread sleeps on the exit
// guard's descriptor and posts one: the waiting window then wakes for
// nothing but an event or a request to end.
class EndRequestWaker {
 public:
  EndRequestWaker() {
    const int wake = exit_guard_wake_fd();
    if (wake < 0 || pipe2(stop_, O_CLOEXEC) != 0) return;
    // The end signals stay with the main thread, whose blocking calls they
    // should cut short.
    sigset_t ends, before;
    exit_guard_end_signals(&ends);
    pthread_sigmask(SIG_BLOCK, &ends, &before);
    thread_ = std::thread([wake, stop = stop_[0]] { wait_for_request(wake, stop); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  ~EndRequestWaker() {
    if (thread_.joinable()) {
      const char byte = 1;
      while (write(stop_[1], &byte, 1) < 0 && errno == EINTR) {
      }
      thread_.join();
    }
    for (int end : stop_) {
      if (end >= 0) close(end);
    }
  }
  EndRequestWaker(const EndRequestWaker&) = delete;
  EndRequestWaker& operator=(const EndRequestWaker&) = delete;

  bool running() const { return thread_.joinable(); }

 private:
  static void wait_for_request(int wake, int stop) {
    pollfd watched[2] = {{wake, POLLIN, 0}, {stop, POLLIN, 0}};
    while (poll(watched, 2, -1) < 0) {
      if (errno != EINTR) return;
    }
    if ((watched[0].revents & POLLIN) == 0) return;
    post_wake_event();
    watch_window_calls_after_request(stop);
  }

  int stop_[2] = {-1, -1};
  std::thread thread_;
};

// Where the Wayland compositor named listens (as the display probe finds it).
std::string wayland_socket_path() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
  if (display == nullptr) return "";
  if (display[0] == '/') return display;
  return std::string(runtime_dir != nullptr ? runtime_dir : "") + "/" + display;
}

class DesktopHost final : public Host {
 public:
  // The mouse driver starts with its pointer hidden; the desktop's arrow
  // shows only once the program shows the pointer.
  DesktopHost() { SDL_ShowCursor(SDL_DISABLE); }
  ~DesktopHost() override;
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  void set_mode(int mode) override;
  void frame_changed(const uint8_t* pixels, const uint32_t* palette) override;
  PointerState poll_pointer(bool waiting) override;
  void show_pointer(bool visible) override;
  void warp_pointer(int x, int y) override;
  bool key_waiting() override;
  int read_key() override;
  void speaker_on(double hz) override { speaker_.on(hz); }
  void speaker_off() override { speaker_.off(); }
  bool reads_screen_text() override { return false; }  // the window shows pixels

 private:
  void open_window();
  void close_window();
  void present(const char* why);
  bool paint(SDL_Surface* surface, const ScreenLayout& shown, PaintedArea& painted);
  void present_if_changed(const char* why);
  void note_change();

  void pump_events();
  void sleep_on_events(int timeout_ms);
  void handle(const SDL_Event& event);
  void handle_window_event(const SDL_WindowEvent& event);
  void window_closed();
  bool server_gone();

  // No input can come any more: no window, the window was closed, or the
  // run was asked to end. Every key wait then reads Esc.
  bool input_ended() const { return window_ == nullptr || closed_ || exit_requested(); }
  // One sleep of a wait for input: until an event comes (an end request
  // posts one).
  int idle_wait_ms() const { return waker_.running() ? kIdleWaitMs : kWaitSliceMs; }

  VideoSystem video_;
  EndRequestWaker waker_;  // after the video system: gone before it ends
  SDL_Window* window_ = nullptr;
  ScreenLayout layout_;  // in window units, for the pointer
  // The whole window must be painted and sent, bars and all: it is new,
  // resized or was uncovered. Otherwise only the picture is.
  bool whole_window_ = true;
  const SDL_Surface* painted_surface_ = nullptr;  // the last one painted, and its size
  int painted_width_ = 0;
  int painted_height_ = 0;
  // A window whose pixels are not 32 bits wide is painted here first.
  std::vector<uint32_t> staging_;
  bool window_failed_ = false;
  bool closed_ = false;

  const uint8_t* pixels_ = nullptr;
  const uint32_t* palette_ = nullptr;
  bool frame_dirty_ = false;
  Clock::time_point dirty_since_{};  // the first change not shown yet

  PointerQueue pointer_;
  std::deque<int> keys_;
  SdlSpeaker speaker_;
  FrameTrace trace_;
};

DesktopHost::~DesktopHost() { close_window(); }

// ---- the window ------------------------------------------------------------

void DesktopHost::open_window() {
  if (window_ != nullptr || window_failed_) return;
  SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kScreenWidth, kScreenHeight};
  const int scale = largest_scale(usable.w, usable.h);
  const std::string title = window_title();
  // No SDL_WINDOW_OPENGL and no renderer: the host paints the window's
  // own pixels, so on X11 no graphics driver is ever loaded.
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                             kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr || SDL_GetWindowSurface(window_) == nullptr) {
    // The run goes on without a window; its first wait reads Esc, so the
    // report is still written and the run ends normally.
    std::fprintf(stderr, "ogive: cannot open the window: %s\n", SDL_GetError());
    window_failed_ = true;
    close_window();
    return;
  }
  survive_x11_server_loss(window_);
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver != nullptr && std::strcmp(driver, "wayland") == 0) {
    watch_wayland_connection(wayland_socket_path());
  }
  SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  layout_ = fit_screen(width, height);
  SDL_StartTextInput();
  take_x11_window_lost();  // a window before this one does not count
  closed_ = false;
  whole_window_ = true;
  note_change();
  trace_.line("window %dx%d scale %d", width, height, layout_.scale);
}

void DesktopHost::close_window() {
  server_gone();
  // Its surface goes with it; after an end request it stays to the end.
  if (window_ != nullptr && !leave_window_to_the_end()) SDL_DestroyWindow(window_);
  window_ = nullptr;
  painted_surface_ = nullptr;
  staging_ = {};
}

void DesktopHost::set_mode(int mode) {
  trace_.line("mode %d", mode);
  if (mode == kModeGraphics) {
    open_window();
  } else {
    close_window();
  }
}

// ---- frames ----------------------------------------------------------------

void DesktopHost::frame_changed(const uint8_t* pixels, const uint32_t* palette) {
  pixels_ = pixels;
  palette_ = palette;
  if (window_ == nullptr) return;
  // Short drawing (a readout, the menu) is shown once, when the program
  // next waits; only drawing that goes on for a whole frame is shown as it
  // grows. Reading the steady clock costs some tens of nanoseconds.
  if (!frame_dirty_) {
    note_change();
    return;
  }
  if (Clock::now() - dirty_since_ < kFrameInterval) return;
  pump_events();
  present("drawing");
}

void DesktopHost::present(const char* why) {
  if (server_gone() || window_ == nullptr) return;
  // Valid until the window's size changes; SDL makes a new one then.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  // Shown or not, this change is done with: a window that cannot take it
  // must not be tried again at every poll.
  frame_dirty_ = false;
  if (surface == nullptr) return;
  if (pixels_ == nullptr || palette_ == nullptr) {
    // Nothing drawn yet: a black window.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window_);
    whole_window_ = true;
    trace_.line("present %s", why);
    return;
  }
  if (surface != painted_surface_ || surface->w != painted_width_ || surface->h != painted_height_) {
    whole_window_ = true;
  }
  const ScreenLayout shown = fit_screen(surface->w, surface->h);
  PaintedArea painted;
  if (!paint(surface, shown, painted)) return;
  painted_surface_ = surface;
  painted_width_ = surface->w;
  painted_height_ = surface->h;
  if (whole_window_) {
    SDL_UpdateWindowSurface(window_);
  } else if (painted.width > 0 && painted.height > 0) {
    const SDL_Rect picture{painted.left, painted.top, painted.width, painted.height};
    SDL_UpdateWindowSurfaceRects(window_, &picture, 1);
  }
  whole_window_ = false;
  trace_.line("present %s", why);
}

bool DesktopHost::paint(SDL_Surface* surface, const ScreenLayout& shown, PaintedArea& painted) {
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  const bool direct = surface->format->BytesPerPixel == sizeof(uint32_t);
  SDL_PixelFormat* argb = direct ? nullptr : SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
  const SDL_PixelFormat* format = direct ? surface->format : argb;
  if (format == nullptr) {
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return false;
  }
  uint32_t colours[kPaletteSize];
  for (int i = 0; i < kPaletteSize; ++i) colours[i] = pixel_of(palette_[i], format);
  const uint32_t black = SDL_MapRGB(format, 0, 0, 0);
  PixelTarget target{static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h};
  if (!direct) {
    const size_t size = static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h);
    if (staging_.size() != size) {
      staging_.assign(size, 0);
      whole_window_ = true;
    }
    target = {reinterpret_cast<uint8_t*>(staging_.data()), surface->w * static_cast<int>(sizeof(uint32_t)), surface->w,
              surface->h};
  }
  painted = paint_screen(pixels_, colours, shown, whole_window_, black, target);
  if (!direct) {
    SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_ARGB8888, staging_.data(), target.pitch,
                      surface->format->format, surface->pixels, surface->pitch);
    SDL_FreeFormat(argb);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

void DesktopHost::note_change() {
  if (frame_dirty_) return;
  frame_dirty_ = true;
  dirty_since_ = Clock::now();
}

void DesktopHost::present_if_changed(const char* why) {
  if (frame_dirty_) present(why);
}

// ---- events ----------------------------------------------------------------

void DesktopHost::pump_events() {
  if (server_gone()) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
  if (server_gone()) return;
  if (take_x11_window_lost() && window_ != nullptr) {
    window_closed();
    close_window();  // nothing can be drawn into it any more
  }
}

// Sleeps until an event comes or the time is up, with the latest frame on
// screen, then takes every event that came.
void DesktopHost::sleep_on_events(int timeout_ms) {
  present_if_changed("waiting");
  if (server_gone()) return;
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeout_ms)) {
    handle(event);
    pump_events();
  }
}

void DesktopHost::handle(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    window_closed();
    return;
  }
  if (window_ == nullptr) return;  // left over from a window already gone
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      const ScreenPoint p = window_to_screen(layout_, event.motion.x, event.motion.y);
      pointer_.moved(p.x, p.y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const unsigned mask = mask_of(event.button.button);
      if (mask == 0) break;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      const ScreenPoint p = window_to_screen(layout_, event.button.x, event.button.y);
      pointer_.button(p.x, p.y, mask, down);
      trace_.line("button %s %u", down ? "down" : "up", mask);
      break;
    }
    case SDL_KEYDOWN:
      append_key_codes(event.key.keysym.sym, keys_);
      break;
    case SDL_TEXTINPUT:
      append_text_codes(event.text.text, keys_);
      break;
    case SDL_WINDOWEVENT:
      handle_window_event(event.window);
      break;
    default:
      break;
  }
}

void DesktopHost::handle_window_event(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      layout_ = fit_screen(event.data1, event.data2);
      whole_window_ = true;
      note_change();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      // The X server keeps no copy of the window's pixels: all of them again.
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // On Wayland the title bar, drawn by the decoration library, is
      // redrawn for the new state but shown only with the window's next
      // picture; until then weston shows nothing where the old one was.
      whole_window_ = true;
      note_change();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      window_closed();
      break;
    default:
      break;
  }
}

void DesktopHost::window_closed() {
  if (closed_) return;
  closed_ = true;
  // Gone from the desktop at once, even if the program draws on for a
  // while before its next wait reads the Esc.
  if (window_ != nullptr && !leave_window_to_the_end()) SDL_HideWindow(window_);
  keys_.push_back(kEscKey);
  pointer_.release_all();
  trace_.line("close");
}

// The X server went away: as if the window were closed, and then the
// window is dropped without a word to the server (on the broken connection
// every request fails, and SDL would act on answers that never came), and
// no other is opened.
bool DesktopHost::server_gone() {
  if (!x11_server_lost()) return false;
  if (window_ != nullptr) {
    window_closed();
    window_ = nullptr;
    painted_surface_ = nullptr;
  }
  window_failed_ = true;
  return true;
}

// ---- pointer and keys --------------------------------------------------------

PointerState DesktopHost::poll_pointer(bool waiting) {
  pump_events();
  if (input_ended()) {
    // A button held when the input ended would keep the program waiting
    // for a release that can never come.
    pointer_.release_all();
    present_if_changed("waiting");
    return pointer_.report();
  }
  if (!waiting) {
    if (frame_dirty_ && Clock::now() - dirty_since_ >= kFrameInterval) present("drawing");
    return pointer_.report();
  }
  if (!pointer_.changed()) {
    if (keys_.empty()) {
      present_if_changed("waiting");
      trace_.line("wait");
      // A save of a watched job file ends the wait too (ogive --watch):
      // while a watch is on, a slice is the longest it waits to be seen.
      while (!pointer_.changed() && keys_.empty() && !input_ended() && !file_watch_ready()) {
        sleep_on_events(file_watch_fd() >= 0 ? kWaitSliceMs : idle_wait_ms());
      }
    } else if (pointer_.reported_buttons() != 0) {
      sleep_on_events(kHeldButtonNapMs);
    }
  }
  if (input_ended()) pointer_.release_all();
  return pointer_.report();
}

void DesktopHost::show_pointer(bool visible) {
  if (!server_gone()) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void DesktopHost::warp_pointer(int x, int y) {
  pointer_.warped(x, y);
  if (server_gone() || window_ == nullptr) return;
  const ScreenPoint at = screen_to_window(layout_, x, y);
  SDL_WarpMouseInWindow(window_, at.x, at.y);
}

bool DesktopHost::key_waiting() {
  pump_events();
  return !keys_.empty() || input_ended();
}

int DesktopHost::read_key() {
  bool announced = false;
  for (;;) {
    pump_events();
    if (exit_requested()) return kEscKey;
    if (!keys_.empty()) {
      const int code = keys_.front();
      keys_.pop_front();
      return code;
    }
    if (input_ended()) return kEscKey;
    if (!announced) {
      present_if_changed("waiting");
      trace_.line("wait");
      announced = true;
    }
    sleep_on_events(idle_wait_ms());
  }
}

// Whether SDL's video system starts on the Wayland display, tried in a
// child process first. A compositor without a seat (weston's headless back
// end) makes SDL 2.26 crash inside SDL_Init; the child's crash or failure
// costs the run nothing, and whatever the libraries say meanwhile is not
// the user's to read. Some milliseconds, on Wayland alone.
bool wayland_video_starts() {
  constexpr int kProbeLimitMs = 10000;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return true;  // no probe: start as before
  if (child == 0) {
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet >= 0) {
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
    }
    _exit(SDL_Init(SDL_INIT_VIDEO) == 0 ? 0 : 1);
  }
  int status = 0;
  for (int waited = 0;; waited += 10) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (done < 0 && errno != EINTR) return false;
    if (waited >= kProbeLimitMs) {
      // A compositor that never answers: no window from it either.
      kill(child, SIGKILL);
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      return false;
    }
    usleep(10000);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

DesktopDisplays desktop_displays() {
  const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A display name other than a path is a socket in XDG_RUNTIME_DIR:
  // without that, the Wayland library would only fail, printing an error
  // into the terminal first.
  return {set(std::getenv("DISPLAY")), set(wayland) && (wayland[0] == '/' || set(std::getenv("XDG_RUNTIME_DIR")))};
}

namespace {

// Each display named is asked within a bound (display_probe.h); one that
// does not answer is said and left out. True while one answered.
bool displays_answer(bool& has_x11, bool& has_wayland) {
  std::string why;
  if (has_x11 && !x11_display_answers(std::getenv("DISPLAY"), kDisplayAnswerMs, &why)) {
    has_x11 = false;
    if (exit_requested()) return false;
    std::fprintf(stderr, "ogive: the display %s %s: %s\n", escape_controls(std::getenv("DISPLAY")).c_str(), why.c_str(),
                 has_wayland ? "trying Wayland" : "no window; the run goes on in the terminal, or headless");
  }
  if (has_x11) return true;
  if (has_wayland) {
    const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
    if (!wayland_display_answers(std::getenv("WAYLAND_DISPLAY"), runtime_dir != nullptr ? runtime_dir : "",
                                 kDisplayAnswerMs, &why)) {
      has_wayland = false;
      if (exit_requested()) return false;
      std::fprintf(stderr,
                   "ogive: the Wayland display %s %s: no window; the run goes on in the terminal, or headless\n",
                   escape_controls(std::getenv("WAYLAND_DISPLAY")).c_str(), why.c_str());
    }
  }
  return has_wayland;
}

}  // namespace

std::unique_ptr<Host> make_desktop_host() {
  auto [has_x11, has_wayland] = desktop_displays();
  if (!has_x11 && !has_wayland) return nullptr;
  // A display that takes the connection and never answers would hold the
  // run inside the window system, out of reach of an end request.
  if (!displays_answer(has_x11, has_wayland)) return nullptr;
  // Only now, with a desktop named, are the window's libraries loaded.
  if (!load_desktop_libraries(has_x11, "no window; the run goes on in the terminal, or headless")) return nullptr;
  // Only desktop video drivers: the console ones would take over the
  // terminal the program was started from. The environment variable still
  // overrides this for anyone who needs another.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, has_x11 ? (has_wayland ? "x11,wayland" : "x11") : "wayland");
  // The program's own handlers turn SIGINT and SIGTERM into an Esc.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A tool waiting for a click should not keep the screen awake.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, "ogive");
  // Before the video system starts: it keeps the handler it finds and puts
  // it back when it ends, with the last requests still to be answered.
  if (has_x11) watch_x11_errors();
  skip_futile_session_bus_launch();
  if (!has_x11 && !wayland_video_starts()) {
    std::fprintf(stderr, "ogive: the Wayland display gives no window; the run goes on in the terminal, or headless\n");
    return nullptr;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "ogive: no window (%s); the run goes on in the terminal, or headless\n",
                 escape_controls(SDL_GetError()).c_str());
    return nullptr;
  }
  // On X11 the window's pixels are the host's own (window_paint.h), sent as
  // they are: SDL must not put a graphics driver behind the window surface,
  // however the environment is set. Wayland has no such surface without one.
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver != nullptr && std::strcmp(driver, "x11") == 0) {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  }
  return std::make_unique<DesktopHost>();
}
