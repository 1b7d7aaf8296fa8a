// host: the real machine under the emulated PC.
//
// The devices in platform/ (crt, vga, mouse, ports) are the only callers. A
// host presents the framebuffer, supplies the pointer, buttons and keys,
// sounds the speaker and follows the video mode. One host is installed per
// run with host_install(); without one the quiet host below is used, which
// has no input at all (every key wait reads Esc).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc.h"

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// What the host reports of the real pointer: pixel position in the 640x480
// screen (it may lie outside; the mouse driver clamps it) and the button mask
// (1 left, 2 right, 4 middle).
struct PointerState {
  int x = kScreenWidth / 2;
  int y = kScreenHeight / 2;
  unsigned buttons = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // The video mode changed (18: 640x480 graphics, 3: 80-column text).
  virtual void set_mode(int mode) = 0;

  // The framebuffer (640x480 palette indices) or the palette (16 entries,
  // 0x00BBGGRR with 6-bit levels) changed. Called often while drawing; a
  // host decides itself when to actually show a frame.
  virtual void frame_changed(const uint8_t* pixels, const uint32_t* palette) = 0;

  // The program reads the pointer. `waiting` is true while the pointer is
  // shown, i.e. while the program polls for a click: a host may block here
  // until something happens, unless a key is already waiting.
  virtual PointerState poll_pointer(bool waiting) = 0;

  // The pointer becomes visible or hidden; the program moves it.
  virtual void show_pointer(bool visible) = 0;
  virtual void warp_pointer(int x, int y) = 0;

  // Console keys: one character code at a time.
  virtual bool key_waiting() = 0;
  virtual int read_key() = 0;  // waits when no key is waiting

  // The PC speaker: a square wave at hz, or silence.
  virtual void speaker_on(double hz) = 0;
  virtual void speaker_off() = 0;

  // Whether the screen is shown anywhere (a window, a terminal, a
  // snapshot). A host that shows it nowhere says no, and the program may
  // leave out figures that only the eye would miss; no file and no readout
  // depends on them.
  virtual bool shows_screen() { return true; }
  // Whether the host reads the screen's characters as text
  // (read_screen_text below); a host that does not spares the graphics
  // layer noting where each one stands.
  virtual bool reads_screen_text() { return true; }
  // A note from the program beside the picture (why a saved job was not
  // taken, with --watch), empty to take it away. Standard error here; a
  // host whose picture stands on the terminal shows it its own way.
  virtual void show_note(const char* text);
};

// The host used when none is installed: no screen, no sound, no pointer
// movement, and every key wait reads Esc, so a run without any input ends
// normally. A host that needs only a few of the calls (a test's, say)
// derives from it and overrides just those.
class QuietHost : public Host {
 public:
  void set_mode(int) override {}
  void frame_changed(const uint8_t*, const uint32_t*) override {}
  PointerState poll_pointer(bool) override { return PointerState{}; }
  void show_pointer(bool) override {}
  void warp_pointer(int, int) override {}
  bool key_waiting() override { return true; }
  int read_key() override { return kEscKey; }
  void speaker_on(double) override {}
  void speaker_off() override {}
};

// Installs the host for the rest of the run (null: the quiet host). The
// caller keeps ownership.
void host_install(Host* host);
Host& host();

// A short note for the user that the run gives before its picture (lines
// of the job file that may not mean what they seem): the window puts it in
// its title, the terminal in a status line under its first picture. Empty
// for none; set before the graphics mode starts.
void host_set_notice(const std::string& notice);
const std::string& host_notice();

// The machine's clock: milliseconds since the program started, as a 32-bit
// signed count (the runtime's crt_clock_ms, the scripted host's log). A
// clock set with host_use_clock is read in its place until it is taken back
// with null (the fuzzer's, which moves a millisecond per reading).
int32_t host_clock_ms();
using HostClock = int32_t (*)();
void host_use_clock(HostClock clock);
// The steady clock counts from now on (the runtime's reset between runs).
void host_restart_clock();

// The text on the graphics screen: every 8x16 character the graphics layer
// drew (or put back as part of an image) that still stands exactly as it
// was drawn, wholly on the screen. A character drawn over since is gone, so
// a host that shows these as real characters (a terminal in symbols)
// follows the picture.
struct ScreenGlyph {
  int x = 0;  // the character's top left pixel
  int y = 0;
  unsigned char code = 0;
  uint8_t ink = 0;  // palette indices
  uint8_t paper = 0;
  bool operator==(const ScreenGlyph&) const = default;
};

struct ScreenText {
  std::vector<ScreenGlyph> glyphs;  // from the top, each row from the left
};

// The graphics layer installs what reads its text; without one there is
// none.
using ScreenTextReader = void (*)(ScreenText& text);
void host_set_screen_text_reader(ScreenTextReader reader);
void read_screen_text(ScreenText& text);
