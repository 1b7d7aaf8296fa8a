// scripted_host: carries out the script as the program polls.
#include "platform/host/scripted/scripted_host.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <fstream>

#include "os/exit_guard.h"
#include "os/shown_text.h"
#include "platform/host/shared/dac_level.h"
#include "platform/host/shared/png_writer.h"
#include "platform/pc.h"

std::unique_ptr<ScriptedHost> ScriptedHost::open(const std::string& script_path, const char* log_path,
                                                 std::string* error) {
  std::ifstream script(script_path);
  if (!script) {
    *error = script_path + ": cannot open the script: " + std::strerror(errno);
    return nullptr;
  }
  std::vector<ScriptCommand> commands;
  if (!parse_script(script, script_path, commands, *error)) return nullptr;
  std::FILE* log = nullptr;
  if (log_path) {
    log = std::fopen(log_path, "w");
    if (!log) {
      *error = std::string(log_path) + ": cannot open the log: " + std::strerror(errno);
      return nullptr;
    }
  }
  return std::unique_ptr<ScriptedHost>(new ScriptedHost(script_path, std::move(commands), log));
}

ScriptedHost::ScriptedHost(std::string script_name, std::vector<ScriptCommand> commands, std::FILE* log)
    : script_name_(std::move(script_name)), commands_(std::move(commands)), log_(log) {}

ScriptedHost::~ScriptedHost() {
  if (log_) std::fclose(log_);
}

// A termination request ends the script early: the run then winds down as
// if the script had ended here.
bool ScriptedHost::script_used_up() const { return next_ >= commands_.size() || exit_requested(); }

void ScriptedHost::carry_out(const ScriptCommand& command) {
  switch (command.kind) {
    case ScriptCommand::Kind::kMove:
      pointer_.x = command.x;
      pointer_.y = command.y;
      break;
    case ScriptCommand::Kind::kPress:
      pointer_.buttons |= command.value;
      break;
    case ScriptCommand::Kind::kRelease:
      pointer_.buttons &= ~command.value;
      break;
    case ScriptCommand::Kind::kKey:
      keys_.push_back(static_cast<int>(command.value));
      break;
    case ScriptCommand::Kind::kSnap:
      snap(command);
      break;
  }
}

PointerState ScriptedHost::poll_pointer(bool waiting) {
  if (!waiting) return pointer_;
  while (!script_used_up()) {
    const ScriptCommand& command = commands_[next_++];
    carry_out(command);
    if (command.kind != ScriptCommand::Kind::kSnap) return pointer_;
  }
  // Nothing left to do: let go of every button so a press the script left
  // open cannot keep the program waiting for its release.
  pointer_.buttons = 0;
  script_ended_ = true;
  return pointer_;
}

void ScriptedHost::warp_pointer(int x, int y) {
  pointer_.x = x;
  pointer_.y = y;
}

// Esc waits for good once the script is used up and a waiting poll has seen
// that; before, only the queued codes wait.
bool ScriptedHost::key_waiting() { return !keys_.empty() || script_ended_ || exit_requested(); }

int ScriptedHost::read_key() {
  if (exit_requested() || keys_.empty()) return kEscKey;
  int code = keys_.front();
  keys_.pop_front();
  return code;
}

void ScriptedHost::frame_changed(const uint8_t* pixels, const uint32_t* palette) {
  pixels_ = pixels;
  palette_ = palette;
}

void ScriptedHost::snap(const ScriptCommand& command) {
  // Before the first frame the screen is black.
  static const std::vector<uint8_t> kBlack(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
  PngColour palette[kPngPaletteSize] = {};
  if (pixels_ && palette_) {
    for (int i = 0; i < kPngPaletteSize; ++i) {
      palette[i] = {dac_level_to_channel(palette_[i]), dac_level_to_channel(palette_[i] >> 8),
                    dac_level_to_channel(palette_[i] >> 16)};
    }
  }
  // Sixteen colours take four bits; the writer keeps only those, so a stray
  // high bit cannot index past the palette.
  const uint8_t* pixels = (pixels_ && palette_) ? pixels_ : kBlack.data();
  errno = 0;
  if (!write_png_palette16(command.file, kScreenWidth, kScreenHeight, pixels, palette)) {
    const int reason = errno;
    std::fprintf(stderr, "ogive-script: %s:%d: cannot write the snapshot %s%s%s\n",
                 escape_controls(script_name_).c_str(), command.line, escape_controls(command.file).c_str(),
                 reason != 0 ? ": " : "", reason != 0 ? std::strerror(reason) : "");
    snapshot_failed_ = true;
  }
}

void ScriptedHost::log_line(const char* format, ...) const {
  if (!log_) return;
  std::fprintf(log_, "%ld ", static_cast<long>(host_clock_ms()));
  va_list args;
  va_start(args, format);
  std::vfprintf(log_, format, args);
  va_end(args);
  std::fputc('\n', log_);
  std::fflush(log_);
}

void ScriptedHost::set_mode(int mode) { log_line("mode %d", mode); }

// Rounded with floor(hz + 0.5) and printed with no decimals, so even an
// absurd frequency prints without an out-of-range conversion.
void ScriptedHost::speaker_on(double hz) { log_line("speaker on %.0f", std::floor(hz + 0.5)); }

void ScriptedHost::speaker_off() { log_line("speaker off"); }
