// speaker: the PC speaker as a square wave on the desktop's sound output.
//
// The sound device is opened at the first tone, so a run that never beeps
// never starts the audio thread; afterwards it stays open and paused while
// silent. Without a sound device every tone is silent, and nothing ever
// waits for the device: the caller times the tone itself.
#pragma once

#include <atomic>
#include <cstdint>

#include <SDL2/SDL_audio.h>

class SdlSpeaker {
 public:
  SdlSpeaker() = default;
  ~SdlSpeaker();
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  void on(double hz);
  void off();

 private:
  bool open();
  static void fill(void* self, Uint8* stream, int bytes);

  // Written by the program, read by the audio thread.
  std::atomic<double> hz_{0.0};
  // Touched only by the audio thread once the device runs.
  double phase_ = 0.0;
  int rate_ = 0;

  bool tried_ = false;
  SDL_AudioDeviceID device_ = 0;
};
