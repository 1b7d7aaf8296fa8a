// The installed host, and the quiet host used when none is installed: no
// screen, no sound, no pointer movement, and every key wait reads Esc, so a
// run without any input ends normally.
#include "platform/host/host.h"

#include "platform/pc.h"

namespace {

class QuietHost final : public Host {
 public:
  void set_mode(int) override {}
  void frame_changed(const uint8_t*, const uint32_t*) override {}
  PointerState poll_pointer(bool) override { return PointerState{}; }
  void show_pointer(bool) override {}
  void warp_pointer(int, int) override {}
  bool key_waiting() override { return true; }
  int read_key() override { return kEscKey; }
  void speaker_on(double) override {}
  void speaker_off() override {}
};

QuietHost quiet_host;
Host* installed = nullptr;

}  // namespace

void host_install(Host* h) { installed = h; }

Host& host() { return installed ? *installed : quiet_host; }
