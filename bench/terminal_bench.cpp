// The terminal host's pictures of the example job, as they would go over
// an SSH link: bytes and time for the first full picture and for one
// readout update (a left click at pixel 200, 300), in each mode.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/program_reset.h"
#include "platform/host/terminal/terminal_picture.h"
#include "tests/support/output_capture.h"
#include "tests/support/report_oracle.h"
#include "tests/support/test_support.h"

namespace {

struct Frame {
  std::vector<uint8_t> pixels;
  uint32_t palette[16];
  ScreenText text;  // the characters standing, for symbols
};

// The fake host, keeping the screen as it is at every waiting poll.
class FrameCapture : public FakeHost {
 public:
  std::vector<Frame> frames;
  void frame_changed(const uint8_t* pixels, const uint32_t* palette) override {
    pixels_ = pixels;
    palette_ = palette;
  }
  PointerState poll_pointer(bool waiting) override {
    if (waiting && pixels_ != nullptr) {
      Frame f;
      f.pixels.assign(pixels_, pixels_ + kScreenWidth * kScreenHeight);
      std::memcpy(f.palette, palette_, sizeof f.palette);
      read_screen_text(f.text);
      frames.push_back(std::move(f));
    }
    return FakeHost::poll_pointer(waiting);
  }

 private:
  const uint8_t* pixels_ = nullptr;
  const uint32_t* palette_ = nullptr;
};

// The first complete picture and the picture with the readout.
struct ExampleFrames {
  Frame first, readout;
};

const ExampleFrames& example_frames() {
  static const ExampleFrames frames = [] {
    ScratchDir dir;
    write_file("OGIVE.DAT", kExampleJob);
    FrameCapture capture;
    capture.polls = {Poll{PointerState{200, 300, 1}}, Poll{PointerState{200, 300, 0}}};
    host_install(&capture);
    {
      OutputCapture quiet({STDOUT_FILENO});
      run_ogive();
    }
    host_install(nullptr);
    reset_program_state();
    return ExampleFrames{capture.frames.front(), capture.frames.back()};
  }();
  return frames;
}

struct Mode {
  const char* name;
  PictureMode mode;
  TerminalColours colours;
  TerminalSize size;
};

const Mode kModes[] = {
    {"symbols, true colour, 200x60 cells", PictureMode::kSymbols, TerminalColours::kTrue, {200, 60, 0, 0}},
    {"symbols, 240 colours, 200x60 cells", PictureMode::kSymbols, TerminalColours::k240, {200, 60, 0, 0}},
    {"symbols, 16 colours, 200x60 cells", PictureMode::kSymbols, TerminalColours::k16, {200, 60, 0, 0}},
    {"symbols, true colour, 80x24 cells", PictureMode::kSymbols, TerminalColours::kTrue, {80, 24, 0, 0}},
    {"sixel, scale 1 (120x40 cells of 8x16)", PictureMode::kSixel, TerminalColours::kTrue, {120, 40, 8, 16}},
    {"sixel, scale 2 (240x80 cells of 8x16)", PictureMode::kSixel, TerminalColours::kTrue, {240, 80, 8, 16}},
    {"kitty, scale 1 (120x40 cells of 8x16)", PictureMode::kKitty, TerminalColours::kTrue, {120, 40, 8, 16}},
    {"sixel, scale 2 (200x60 cells of 10x20)", PictureMode::kSixel, TerminalColours::kTrue, {200, 60, 10, 20}},
    {"kitty, scale 2 (200x60 cells of 10x20)", PictureMode::kKitty, TerminalColours::kTrue, {200, 60, 10, 20}},
};

PictureStyle style_of(const Mode& m) {
  PictureStyle style;
  style.colours = m.colours;
  return style;
}

void BM_TerminalFirstPicture(benchmark::State& state) {
  const Mode& m = kModes[state.range(0)];
  const ExampleFrames& frames = example_frames();
  size_t bytes = 0;
  for (auto _ : state) {
    TerminalPicture picture(lay_out_picture(m.mode, m.size), style_of(m));
    bytes = picture.update(frames.first.pixels.data(), frames.first.palette, &frames.first.text).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetLabel(m.name);
}
BENCHMARK(BM_TerminalFirstPicture)->DenseRange(0, std::size(kModes) - 1)->Unit(benchmark::kMillisecond);

void BM_TerminalReadoutUpdate(benchmark::State& state) {
  const Mode& m = kModes[state.range(0)];
  const ExampleFrames& frames = example_frames();
  TerminalPicture picture(lay_out_picture(m.mode, m.size), style_of(m));
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    picture.forget();
    picture.update(frames.first.pixels.data(), frames.first.palette, &frames.first.text);
    state.ResumeTiming();
    bytes = picture.update(frames.readout.pixels.data(), frames.readout.palette, &frames.readout.text).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetLabel(m.name);
}
// Each update needs the first picture sent before it, untimed and some
// hundred times longer: a fixed count keeps the run short.
BENCHMARK(BM_TerminalReadoutUpdate)
    ->DenseRange(0, std::size(kModes) - 1)
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
