// terminal_host: the modes, the picture, the pointer, keys and waits.
#include "platform/host/terminal/terminal_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "os/exit_guard.h"
#include "os/file_watch.h"
#include "os/shown_text.h"
#include "platform/host/shared/pointer_queue.h"
#include "platform/host/terminal/picture_libraries.h"
#include "platform/host/terminal/terminal_layout.h"
#include "platform/host/terminal/terminal_mouse.h"
#include "platform/host/terminal/terminal_picture.h"
#include "platform/host/terminal/terminal_query.h"
#include "platform/host/terminal/terminal_screen.h"
#include "platform/host/tty/raw_input.h"
#include "platform/host/tty/tty_input.h"
#include "platform/pc.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStdin = 0;
constexpr int kStdout = 1;
// While the program draws, the picture grows this often: often enough to
// watch, rare enough that a long drawing does not flood a slow link.
constexpr auto kFrameInterval = std::chrono::milliseconds(50);
// A button is held and a key waits that the program will not read before
// the release: sleep briefly instead of spinning through the polls.
constexpr int kHeldButtonNapMs = 5;

// The picture libraries end the process when an allocation fails, which
// would cost the report: before each picture, room for its largest
// buffers, several times over, is mapped once and given back. Only under
// a limit on the address space does this ever fail; the pages are never
// touched.
bool memory_to_spare(const PictureLayout& layout) {
  constexpr size_t kCopies = 4;
  constexpr size_t kRgbaBytes = 4;
  constexpr size_t kSymbolCellPixels = 8 * 8;  // the library works in cells of 8x8
  const size_t cells = static_cast<size_t>(layout.cols) * static_cast<size_t>(layout.rows);
  const size_t pixels = layout.mode == PictureMode::kSymbols
                            ? cells * kSymbolCellPixels
                            : static_cast<size_t>(layout.cols) * static_cast<size_t>(layout.cell_width) *
                                  static_cast<size_t>(layout.rows) * static_cast<size_t>(layout.cell_height);
  const size_t bytes = pixels * kRgbaBytes * kCopies;
  void* room = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) return false;
  munmap(room, bytes);
  return true;
}

class TerminalHost final : public Host {
 public:
  TerminalHost() : input_(kStdin) {
    TerminalInput::watch_resize();
    ask_and_load();
  }
  ~TerminalHost() override {
    leave_screen();
    give_back_input();
  }
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  void set_mode(int mode) override;
  void frame_changed(const uint8_t* pixels, const uint32_t* palette) override;
  PointerState poll_pointer(bool waiting) override;
  void show_pointer(bool) override {}
  void warp_pointer(int x, int y) override { pointer_.warped(x, y); }
  bool key_waiting() override;
  int read_key() override;
  void speaker_on(double) override { write_to_terminal(kStdout, bell_sequence()); }
  void speaker_off() override {}
  void show_note(const char* text) override;

 private:
  void ask_and_load();
  void enter_screen();
  void leave_screen();
  TerminalSize terminal_size();
  void ask_again();
  void lay_out();
  void present();
  void present_if_due();
  void show_notice();
  void fall_back();
  void take_input();
  void handle(const MouseReport& report);
  bool input_ended() const { return input_.ended() || exit_requested(); }

  TerminalInput input_;
  PointerQueue pointer_;
  bool on_screen_ = false;
  bool pixel_mouse_ = false;
  bool can_draw_ = true;     // the picture libraries could be loaded
  std::string cannot_draw_;  // why not, said when the screen would be taken
  bool cell_size_assumed_ = false;
  TerminalAnswers answers_;
  PictureMode mode_ = PictureMode::kSymbols;
  PictureStyle style_;
  std::unique_ptr<TerminalPicture> picture_;

  const uint8_t* pixels_ = nullptr;
  const uint32_t* palette_ = nullptr;
  ScreenText text_;
  bool dirty_ = false;
  Clock::time_point dirty_since_{};
  bool notice_shown_ = false;
  bool title_kept_ = false;  // the terminal's own title is on its stack, to be put back
};

// ---- the screen ------------------------------------------------------------

void TerminalHost::set_mode(int mode) {
  if (mode == kModeGraphics) {
    enter_screen();
  } else {
    leave_screen();
  }
}

// Before anything is created (the report among it): the terminal asked
// and the picture libraries loaded, so that a library that ends the
// process as it loads costs no report. What the user sees keeps its
// order: a library's failure is said only when the picture would be
// shown.
void TerminalHost::ask_and_load() {
  answers_ =
      ask_terminal(kStdout, input_, kitty_may_answer(), !environment_says_direct_colour() && !inside_gnu_screen());
  mode_ = picture_mode(answers_);
  style_.colours = terminal_colours(terminal_colour_count(), answers_.direct_colour);
  style_.erase_fills_background = terminal_erases_with_background();
  const char* term = std::getenv("TERM");
  // The Linux console's fonts have no braille.
  if (term != nullptr && std::string(term).rfind("linux", 0) == 0) style_.symbols = SymbolSet::kBlocks;
  if (exit_requested()) return;  // came while the terminal was asked
  cannot_draw_ = load_picture_libraries(mode_);
  can_draw_ = cannot_draw_.empty();
  // A picture in pixels may turn to symbols later: their libraries are
  // loaded now too, before anything is created, and say nothing yet.
  if (mode_ != PictureMode::kSymbols) symbol_libraries_usable();
}

void TerminalHost::enter_screen() {
  // After an end request nothing more goes to the terminal, so the screen
  // is not taken either: there would be nothing to give back.
  if (on_screen_ || exit_requested()) return;
  if (!cannot_draw_.empty()) {
    std::fputs(cannot_draw_.c_str(), stderr);
    cannot_draw_.clear();
  }
  if (!can_draw_) return;  // the user's screen stays, with the reason on it
  ScreenModes modes;
  // Pixel reports mean something only with the cell's size in pixels, as
  // the terminal has it.
  modes.pixel_mouse = answers_.pixel_mouse && terminal_size().cell_width > 0 && !cell_size_assumed_;
  pixel_mouse_ = modes.pixel_mouse;
  if (mode_ == PictureMode::kSixel)
    modes.sixel_scrolling = answers_.sixel_scrolling == 0 ? 2 : answers_.sixel_scrolling;
  take_screen(kStdout, modes);
  on_screen_ = true;
  lay_out();
}

// While the picture is on the terminal, a note goes to the terminal's title
// (its window's or tab's title line), which the picture leaves alone; the
// terminal's own title is kept on its title stack and put back when the
// screen is given back. Off the screen it goes to standard error.
void TerminalHost::show_note(const char* text) {
  if (!on_screen_) {
    Host::show_note(text);
    return;
  }
  std::string bytes;
  if (!title_kept_) bytes += "\x1b[22;0t";
  title_kept_ = true;
  bytes += "\x1b]2;ogive";
  if (*text != '\0') bytes += std::string(": ") + escape_controls(text);
  bytes += "\x07";
  write_to_terminal(kStdout, bytes);
}

void TerminalHost::leave_screen() {
  if (!on_screen_) return;
  on_screen_ = false;
  if (title_kept_) write_to_terminal(kStdout, "\x1b[23;0t");
  title_kept_ = false;
  picture_.reset();
  give_back_screen();
}

TerminalSize TerminalHost::terminal_size() {
  TerminalSize size;
  winsize window{};
  if (ioctl(kStdout, TIOCGWINSZ, &window) == 0 && window.ws_col > 0 && window.ws_row > 0) {
    size.cols = window.ws_col;
    size.rows = window.ws_row;
    if (window.ws_xpixel > 0 && window.ws_ypixel > 0) {
      size.cell_width = window.ws_xpixel / window.ws_col;
      size.cell_height = window.ws_ypixel / window.ws_row;
    }
  }
  if (size.cell_width == 0 || size.cell_height == 0) answered_cell_size(answers_, size.cell_width, size.cell_height);
  cell_size_assumed_ = false;
  if ((size.cell_width == 0 || size.cell_height == 0) && mode_ != PictureMode::kSymbols && picture_chosen_by_user()) {
    // Pixels chosen by the user, and the terminal says nothing of its own.
    size.cell_width = kAssumedCellWidth;
    size.cell_height = kAssumedCellHeight;
    cell_size_assumed_ = true;
  }
  return size;
}

void TerminalHost::ask_again() {
  // Only a terminal that answered at the start is asked again: one that
  // did not would cost the wait at every resize.
  if (!answers_.complete || mode_ == PictureMode::kSymbols) return;
  const TerminalAnswers again = ask_terminal(kStdout, input_, false);
  if (!again.complete) return;
  answers_.cell_width = again.cell_width;
  answers_.cell_height = again.cell_height;
  answers_.window_width = again.window_width;
  answers_.window_height = again.window_height;
  answers_.window_cols = again.window_cols;
  answers_.window_rows = again.window_rows;
  answers_.max_width = again.max_width;
  answers_.max_height = again.max_height;
}

void TerminalHost::lay_out() {
  picture_.reset();
  const PictureLayout layout = lay_out_picture(mode_, terminal_size(), answers_.max_width, answers_.max_height);
  // Symbols after a start in pixels: their libraries are loaded only now,
  // and without them there is no picture (the keys are still read).
  if (layout.mode == PictureMode::kSymbols && !symbol_libraries_usable()) return;
  try {
    picture_ = std::make_unique<TerminalPicture>(layout, style_);
  } catch (const std::exception&) {
    fall_back();
    return;
  }
  // Drawing that ends within the interval goes out once, complete, when the
  // program waits; no partial picture before it.
  dirty_ = true;
  dirty_since_ = Clock::now();
}

// ---- frames ----------------------------------------------------------------

void TerminalHost::frame_changed(const uint8_t* pixels, const uint32_t* palette) {
  pixels_ = pixels;
  palette_ = palette;
  if (!dirty_) {
    // Short drawing (a readout, the menu) is sent once, when the program
    // next waits; only drawing that goes on is sent as it grows.
    dirty_ = true;
    dirty_since_ = Clock::now();
    return;
  }
  if (Clock::now() - dirty_since_ < kFrameInterval) return;
  take_input();
  present();
}

void TerminalHost::present() {
  dirty_ = false;
  // After a request to end the run, nothing more: the run is on its way
  // out and the terminal may already be gone.
  if (!picture_ || pixels_ == nullptr || palette_ == nullptr || exit_requested()) return;
  // In symbols the screen's text goes as the terminal's own characters.
  const bool text_as_text = picture_->layout().mode == PictureMode::kSymbols;
  if (text_as_text) read_screen_text(text_);
  std::string bytes;
  try {
    if (!memory_to_spare(picture_->layout())) throw std::bad_alloc();
    bytes = picture_->update(pixels_, palette_, text_as_text ? &text_ : nullptr);
  } catch (const std::exception&) {
    // Out of memory for this picture (a huge terminal, a tight limit): a
    // simpler picture, or none; the run and its report go on.
    fall_back();
    return;
  }
  winsize window{};
  if (!bytes.empty() && ioctl(kStdout, TIOCGWINSZ, &window) == 0) {
    bytes += park_cursor_bytes(window.ws_row, window.ws_col);
  }
  write_to_terminal(kStdout, bytes);
  show_notice();
}

// The run's notice (host_notice) as a status line on the terminal's last
// row, in reverse video, once, over the first picture: the picture's later
// changes may cover it, as they would any status line.
void TerminalHost::show_notice() {
  if (notice_shown_ || host_notice().empty()) return;
  notice_shown_ = true;
  const TerminalSize size = terminal_size();
  std::string text = host_notice();
  if (text.size() > static_cast<size_t>(size.cols - 1)) text.resize(static_cast<size_t>(std::max(0, size.cols - 1)));
  write_to_terminal(kStdout, "\x1b[" + std::to_string(size.rows) + ";1H\x1b[7m" + text + "\x1b[0m");
}

void TerminalHost::fall_back() {
  picture_.reset();
  if (mode_ == PictureMode::kSymbols) return;
  mode_ = PictureMode::kSymbols;
  lay_out();  // which falls back no further: symbols are the simplest
}

void TerminalHost::present_if_due() {
  if (dirty_ && Clock::now() - dirty_since_ >= kFrameInterval) present();
}

// ---- input -----------------------------------------------------------------

void TerminalHost::take_input() {
  input_.read_available();
  while (!input_.decoder.reports.empty()) {
    handle(parse_mouse_report(input_.decoder.reports.front()));
    input_.decoder.reports.pop_front();
  }
  const bool continued = input_.take_continued();
  if (continued && on_screen_) {
    // Stopped and continued: the shell may have left the alternate screen
    // and turned the mouse off meanwhile, and drawn over the picture.
    retake_screen();
  }
  const bool resized = TerminalInput::take_resized();
  if ((resized || continued) && on_screen_) {
    // Everything again at the new size, in pixels where there is room for
    // them now (after a resize the terminal is asked again for its cell and
    // its largest graphic), in symbols where there is not; the old picture's
    // cells mean nothing any more.
    if (resized) ask_again();
    lay_out();
  }
  if (input_ended()) pointer_.release_all();
}

void TerminalHost::handle(const MouseReport& report) {
  if (report.kind == MouseReport::Kind::kNone || !picture_) return;
  const PictureLayout& layout = picture_->layout();
  const ScreenPoint at =
      pixel_mouse_ ? terminal_pixel_to_screen(layout, report.x, report.y) : cell_to_screen(layout, report.x, report.y);
  switch (report.kind) {
    case MouseReport::Kind::kMotion:
      pointer_.moved(at.x, at.y);
      break;
    case MouseReport::Kind::kPress:
      pointer_.button(at.x, at.y, report.mask, true);
      break;
    case MouseReport::Kind::kRelease:
      if (report.mask != 0) {
        pointer_.button(at.x, at.y, report.mask, false);
      } else {
        // The old form does not say which button: all of them.
        pointer_.moved(at.x, at.y);
        for (unsigned mask : {1u, 2u, 4u}) pointer_.button(at.x, at.y, mask, false);
      }
      break;
    case MouseReport::Kind::kNone:
      break;
  }
}

PointerState TerminalHost::poll_pointer(bool waiting) {
  take_input();
  if (!waiting) {
    present_if_due();
    return pointer_.report();
  }
  if (!pointer_.changed()) {
    if (input_.decoder.keys.empty()) {
      while (!pointer_.changed() && input_.decoder.keys.empty() && !input_ended() && !file_watch_ready()) {
        if (dirty_) present();
        input_.wait(-1);
        take_input();
      }
    } else if (pointer_.reported_buttons() != 0) {
      input_.wait(kHeldButtonNapMs);
      take_input();
    }
  }
  if (dirty_) present();
  return pointer_.report();
}

bool TerminalHost::key_waiting() {
  take_input();
  return !input_.decoder.keys.empty() || input_ended();
}

int TerminalHost::read_key() {
  for (;;) {
    take_input();
    if (exit_requested()) return kEscKey;
    if (!input_.decoder.keys.empty()) {
      const int code = input_.decoder.keys.front();
      input_.decoder.keys.pop_front();
      return code;
    }
    if (input_.ended()) return kEscKey;
    if (dirty_) present();
    input_.wait(-1);
  }
}

}  // namespace

std::unique_ptr<Host> make_terminal_host() {
  if (!isatty(kStdin) || !isatty(kStdout) || !terminal_type_known(kStdout)) return nullptr;
  if (!take_raw_input(kStdin, false)) return nullptr;
  return std::make_unique<TerminalHost>();
}
