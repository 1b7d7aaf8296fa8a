// web_host: the browser page as the machine under the emulated PC.
//
// The screen is the page's canvas (640x480 of its own pixels, in the
// colours a snapshot gets: shared/dac_level.h), its mouse and keys are the
// program's, the speaker is a square wave through Web Audio. The page hands
// its events in through the calls in web_main.cpp; every wait for input
// gives the browser its turn (emscripten_sleep, with asyncify) until one
// comes, so the tab stays alive while the preview waits.
#pragma once

#include <deque>

#include "platform/host/host.h"
#include "platform/host/shared/pointer_queue.h"

class WebHost : public Host {
 public:
  void set_mode(int mode) override;
  void frame_changed(const uint8_t* pixels, const uint32_t* palette) override;
  PointerState poll_pointer(bool waiting) override;
  void show_pointer(bool visible) override;
  void warp_pointer(int x, int y) override;
  bool key_waiting() override;
  int read_key() override;
  void speaker_on(double hz) override;
  void speaker_off() override;

  // What the page reports, in the screen's own pixels.
  void pointer_moved(int x, int y) { pointer_.moved(x, y); }
  void button(int x, int y, unsigned mask, bool down) { pointer_.button(x, y, mask, down); }
  void key(int code) { keys_.push_back(code); }

  // The frame as it stands now onto the canvas.
  void present();
  // A new run: no input left over from the last one.
  void start_run();
  // True while the program waits for input and none is left to take: all
  // the page handed on has been acted on and shown.
  bool idle() const { return waiting_ && !pointer_.changed() && keys_.empty(); }

 private:
  void wait_for_input();

  PointerQueue pointer_;
  std::deque<int> keys_;
  const uint8_t* pixels_ = nullptr;
  const uint32_t* palette_ = nullptr;
  bool dirty_ = false;
  bool waiting_ = false;
};

// The host of the page, alive as long as the page.
WebHost& web_host();
