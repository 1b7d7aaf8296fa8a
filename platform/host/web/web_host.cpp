#include "platform/host/web/web_host.h"

#include <emscripten.h>

#include <cstdint>

#include "platform/host/shared/dac_level.h"

namespace {

// The canvas' pixels, RGBA, as the page's ImageData takes them.
uint8_t rgba[kScreenWidth * kScreenHeight * 4];

// Between two looks for input while the program waits: short enough that a
// click is taken at once, long enough that an idle preview costs nothing.
constexpr int kWaitStepMs = 8;

}  // namespace

WebHost& web_host() {
  static WebHost host;
  return host;
}

void WebHost::set_mode(int mode) {
  EM_ASM({ Module.webSetMode($0); }, mode);
}

void WebHost::frame_changed(const uint8_t* pixels, const uint32_t* palette) {
  pixels_ = pixels;
  palette_ = palette;
  dirty_ = true;
}

// The browser paints only when the program gives it its turn, so the frame
// is converted then, not at every change.
void WebHost::present() {
  if (!dirty_ || pixels_ == nullptr) return;
  dirty_ = false;
  uint8_t colours[16][4];
  for (int i = 0; i < 16; i++) {
    const uint32_t entry = palette_[i];
    colours[i][0] = dac_level_to_channel(entry);
    colours[i][1] = dac_level_to_channel(entry >> 8);
    colours[i][2] = dac_level_to_channel(entry >> 16);
    colours[i][3] = 255;
  }
  uint8_t* out = rgba;
  for (int i = 0; i < kScreenWidth * kScreenHeight; i++, out += 4) {
    const uint8_t* colour = colours[pixels_[i] & 15];
    out[0] = colour[0];
    out[1] = colour[1];
    out[2] = colour[2];
    out[3] = 255;
  }
  EM_ASM({ Module.webPresent($0); }, rgba);
}

void WebHost::start_run() {
  pointer_ = PointerQueue{};
  keys_.clear();
  dirty_ = false;
  waiting_ = false;
}

void WebHost::wait_for_input() {
  present();
  EM_ASM({ Module.webWaiting(); });
  waiting_ = true;
  while (!pointer_.changed() && keys_.empty()) emscripten_sleep(kWaitStepMs);
  waiting_ = false;
}

PointerState WebHost::poll_pointer(bool waiting) {
  if (waiting && keys_.empty()) wait_for_input();
  return pointer_.report();
}

void WebHost::show_pointer(bool visible) {
  EM_ASM({ Module.webShowPointer($0); }, visible ? 1 : 0);
}

void WebHost::warp_pointer(int x, int y) { pointer_.warped(x, y); }

bool WebHost::key_waiting() { return !keys_.empty(); }

int WebHost::read_key() {
  present();
  waiting_ = true;
  while (keys_.empty()) emscripten_sleep(kWaitStepMs);
  waiting_ = false;
  const int code = keys_.front();
  keys_.pop_front();
  return code;
}

void WebHost::speaker_on(double hz) {
  EM_ASM({ Module.webSpeakerOn($0); }, hz);
}

void WebHost::speaker_off() {
  EM_ASM({ Module.webSpeakerOff(); });
}
