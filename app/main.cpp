// ogive: turns the job in OGIVE.DAT into the pass table OGIVE.OUT and shows
// the preview. In a window when a display can be opened, else headless.
#include <memory>

#include "app/program.h"
#include "platform/host/headless_host.h"
#include "platform/host/host.h"
#include "platform/host/signals.h"
#ifdef OGIVE_HAVE_SDL
#include "platform/host/sdl_host.h"
#endif

int main() {
  host_watch_signals();
  std::unique_ptr<Host> machine;
#ifdef OGIVE_HAVE_SDL
  machine = make_desktop_host();
#endif
  if (!machine) machine = make_headless_host();
  host_install(machine.get());
  const int status = run_ogive();
  host_install(nullptr);
  return status;
}
