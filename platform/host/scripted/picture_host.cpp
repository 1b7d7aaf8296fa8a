/*
 * Holds pointers to the latest frame and copies it, palette included, at the first waiting poll,
 * for write_png to save.
 */
#include "platform/host/scripted/picture_host.h"

#include <cerrno>

#include "platform/host/shared/dac_level.h"

void PictureHost::frame_changed(const uint8_t* pixels, const uint32_t* palette) {
  pixels_ = pixels;
  palette_ = palette;
}

PointerState PictureHost::poll_pointer(bool waiting) {
  if (waiting && !taken_ && pixels_ != nullptr && palette_ != nullptr) {
    screen_.assign(pixels_, pixels_ + static_cast<size_t>(kScreenWidth) * kScreenHeight);
    for (int i = 0; i < kPngPaletteSize; ++i) {
      // Red sits in the low byte: entry 0x0000203F gives red 255, green 130, blue 0.
      palette16_[i] = {dac_level_to_channel(palette_[i]), dac_level_to_channel(palette_[i] >> 8),
                       dac_level_to_channel(palette_[i] >> 16)};
    }
    taken_ = true;
  }
  return PointerState{};
}

bool PictureHost::write_png(const std::string& file) const {
  // Cleared first, so a false return with nothing kept carries no stale reason.
  errno = 0;
  if (!taken_) return false;
  return write_png_palette16(file, kScreenWidth, kScreenHeight, screen_.data(), palette16_);
}
