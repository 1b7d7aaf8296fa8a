// speaker: the square wave, generated in the audio callback.
#include "platform/host/desktop/speaker.h"

#include <cmath>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include <SDL2/SDL.h>

namespace {

// The sound libraries report a missing sound card on standard error, which
// is usually the terminal the user started the program from. A desktop
// without sound is normal here (the tone is then silent), so their
// complaints are kept off the terminal while the device is looked for.
class HushedStandardError {
 public:
  HushedStandardError() {
    std::fflush(stderr);
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) close(nowhere);
  }
  ~HushedStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  HushedStandardError(const HushedStandardError&) = delete;
  HushedStandardError& operator=(const HushedStandardError&) = delete;

 private:
  int saved_ = -1;
};

// About a seventh of full scale: clearly audible, never startling.
constexpr Sint16 kAmplitude = 4800;
constexpr int kRate = 48000;
// Small buffers keep a tone's start and end close to the speaker port writes.
constexpr Uint16 kSamples = 512;

}  // namespace

SdlSpeaker::~SdlSpeaker() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (tried_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSpeaker::open() {
  if (tried_) return device_ != 0;
  tried_ = true;
  HushedStandardError hushed;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = kRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kSamples;
  wanted.callback = fill;
  wanted.userdata = this;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) return false;
  rate_ = got.freq;
  return true;
}

void SdlSpeaker::on(double hz) {
  if (!open()) return;
  hz_.store(hz);
  SDL_PauseAudioDevice(device_, 0);
}

void SdlSpeaker::off() {
  hz_.store(0.0);
  if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
}

void SdlSpeaker::fill(void* self, Uint8* stream, int bytes) {
  auto& speaker = *static_cast<SdlSpeaker*>(self);
  auto* samples = reinterpret_cast<Sint16*>(stream);
  const int count = bytes / static_cast<int>(sizeof(Sint16));
  const double hz = speaker.hz_.load();
  // A tone above half the sample rate cannot be played (and a speaker
  // driven that fast is inaudible anyway): silence, not a false pitch.
  const bool audible = std::isfinite(hz) && hz > 0.0 && hz < speaker.rate_ / 2.0;
  const double step = audible ? hz / speaker.rate_ : 0.0;
  for (int i = 0; i < count; ++i) {
    if (!audible) {
      samples[i] = 0;
      continue;
    }
    samples[i] = speaker.phase_ < 0.5 ? kAmplitude : static_cast<Sint16>(-kAmplitude);
    speaker.phase_ += step;
    if (speaker.phase_ >= 1.0) speaker.phase_ -= 1.0;
  }
}
