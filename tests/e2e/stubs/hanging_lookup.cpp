// A resolver that never answers for one name, as one whose name server
// has gone quiet: preloaded (LD_PRELOAD), its getaddrinfo never returns
// for kHangingHost and hands every other name on to the C library's.
#include <dlfcn.h>
#include <netdb.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr const char* kHangingHost = "lookup-hangs.invalid";

using GetAddrInfo = int (*)(const char*, const char*, const addrinfo*, addrinfo**);

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** found) {
  if (node != nullptr && std::strcmp(node, kHangingHost) == 0) {
    for (;;) pause();
  }
  static const auto next = reinterpret_cast<GetAddrInfo>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return next != nullptr ? next(node, service, hints, found) : EAI_FAIL;
}
