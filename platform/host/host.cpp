// The installed host, and the quiet host used when none is installed.
#include "platform/host/host.h"

namespace {

QuietHost quiet_host;
Host* installed = nullptr;

}  // namespace

void host_install(Host* h) { installed = h; }

Host& host() { return installed ? *installed : quiet_host; }
