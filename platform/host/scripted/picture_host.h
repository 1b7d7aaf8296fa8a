// picture_host: the host of `ogive --picture NAME.png`: no input at all, so
// the first wait for the mouse reads Esc, as on the quiet host; the screen
// as it stands at that wait (the preview drawn, the menu shown) is kept
// and written as ogive-script's snapshot is, a 640x480 PNG of the palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/shared/png_writer.h"

class PictureHost : public QuietHost {
 public:
  void frame_changed(const uint8_t* pixels, const uint32_t* palette) override;
  PointerState poll_pointer(bool waiting) override;

  // The screen kept, to file. False (errno set when the system gave a
  // reason) when nothing was kept or it could not be written.
  bool write_png(const std::string& file) const;

 private:
  const uint8_t* pixels_ = nullptr;
  const uint32_t* palette_ = nullptr;
  bool taken_ = false;
  std::vector<uint8_t> screen_;
  PngColour palette16_[kPngPaletteSize] = {};
};
