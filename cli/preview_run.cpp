#include "cli/preview_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "app/program.h"
#include "job/job_reader.h"
#include "os/file_watch.h"
#include "os/shown_text.h"
#include "platform/host/desktop/desktop_host.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/host.h"
#include "platform/host/shared/dac_level.h"
#include "platform/host/shared/png_writer.h"
#include "platform/host/terminal/terminal_host.h"
#include "sheet/picture_svg.h"

namespace {

// No screen to show: the screen as it stands when the program first waits
// for the mouse (the preview drawn, the menu shown) is kept, and the wait
// reads Esc at once, as the quiet host's does.
class PictureHost : public QuietHost {
 public:
  void frame_changed(const uint8_t* pixels, const uint32_t* palette) override {
    pixels_ = pixels;
    palette_ = palette;
  }
  PointerState poll_pointer(bool waiting) override {
    if (waiting && !taken_ && pixels_ != nullptr && palette_ != nullptr) {
      screen_.assign(pixels_, pixels_ + static_cast<size_t>(kScreenWidth) * kScreenHeight);
      for (int i = 0; i < kPngPaletteSize; ++i) {
        palette16_[i] = {dac_level_to_channel(palette_[i]), dac_level_to_channel(palette_[i] >> 8),
                         dac_level_to_channel(palette_[i] >> 16)};
      }
      taken_ = true;
    }
    return PointerState{};
  }

  // The screen taken, as ogive-script's snapshot writes it. False with
  // errno set when it could not be written.
  bool write_png(const std::string& file) const {
    if (!taken_) return false;
    errno = 0;
    return write_png_palette16(file, kScreenWidth, kScreenHeight, screen_.data(), palette16_);
  }

 private:
  const uint8_t* pixels_ = nullptr;
  const uint32_t* palette_ = nullptr;
  bool taken_ = false;
  std::vector<uint8_t> screen_;
  PngColour palette16_[kPngPaletteSize] = {};
};

bool is_svg(const std::string& file) { return file.size() >= 4 && file.compare(file.size() - 4, 4, ".svg") == 0; }

int run_to_picture(const std::string& file) {
  PictureHost machine;
  host_install(&machine);
  const int status = run_ogive();
  host_install(nullptr);
  if (status != 0) return status;  // no picture of a job that did not run
  if (is_svg(file)) return write_picture_svg(file);
  if (!machine.write_png(file)) {
    const int reason = errno;
    std::fprintf(stderr, "ogive: cannot write the picture %s%s%s\n", escape_controls(file).c_str(),
                 reason != 0 ? ": " : "", reason != 0 ? std::strerror(reason) : "");
    return 1;
  }
  return 0;
}

int run_shown() {
  std::unique_ptr<Host> machine = make_desktop_host();
  if (!machine) machine = make_terminal_host();
  if (!machine) machine = make_headless_host();
  host_install(machine.get());
  const int status = run_ogive();
  host_install(nullptr);
  machine.reset();  // the window closed, the terminal given back
  return status;
}

// The watch is set before the job is first read, so that a save made while
// the first picture is drawn is not missed.
int run_watched() {
  if (!file_watch_start(kJobFileName)) {
    std::fprintf(stderr, "ogive: cannot watch %s: %s\n", kJobFileName, std::strerror(errno));
    return 1;
  }
  const int status = run_shown();
  file_watch_stop();
  return status;
}

}  // namespace

int run_with_preview(const CommandLine& command) {
  switch (command.preview) {
    case PreviewKind::kNone:
      host_install(nullptr);  // the quiet host: nothing shown, the first wait reads Esc
      return run_ogive();
    case PreviewKind::kPicture:
      return run_to_picture(command.picture);
    case PreviewKind::kWatched:
      return run_watched();
    case PreviewKind::kShown:
      break;
  }
  return run_shown();
}
