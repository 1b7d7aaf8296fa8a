// A stand-in for an X display on this machine: a listening socket at a
// display number no server uses (in the abstract namespace, where X
// clients look first). A silent one takes connections and never says a
// word, as a hung server does; an answering one writes a byte to each
// client, as a server's first answer, and says nothing more.
#pragma once

#include <atomic>
#include <string>
#include <thread>

class DisplaySocket {
 public:
  explicit DisplaySocket(bool answers);
  ~DisplaySocket();
  DisplaySocket(const DisplaySocket&) = delete;
  DisplaySocket& operator=(const DisplaySocket&) = delete;
  // DISPLAY's value for it: ":N".
  std::string display() const { return std::string(1, ':').append(std::to_string(number_)); }

 private:
  int fd_ = -1;
  int number_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread server_;
};

// A listening UNIX socket at a path that never accepts: a silent Wayland
// display.
class SilentPathSocket {
 public:
  explicit SilentPathSocket(const std::string& path);
  ~SilentPathSocket();
  SilentPathSocket(const SilentPathSocket&) = delete;
  SilentPathSocket& operator=(const SilentPathSocket&) = delete;

 private:
  int fd_ = -1;
};
