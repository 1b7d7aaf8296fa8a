// lazy_library: dlopen and dlsym, and the reasons they give.
#include "os/lazy_library.h"

#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>

LazyLibrary::LazyLibrary(const char* soname) : soname_(soname) {
  // Bound lazily, as a library linked to the program is; kept to the end
  // of the run (the window's library runs its own threads).
  handle_ = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    problem_ = why != nullptr ? why : std::string(soname) + ": cannot be opened";
  }
}

void* LazyLibrary::symbol(const char* name) {
  if (handle_ == nullptr) return nullptr;
  dlerror();  // a stale message must not be taken for this call's
  void* found = dlsym(handle_, name);
  if (found == nullptr && problem_.empty()) {
    const char* why = dlerror();
    problem_ = why != nullptr ? why : std::string(soname_) + ": no " + name;
  }
  return found;
}

void LazyLibrary::ready_or_die() const {
  if (usable()) return;
  std::fprintf(stderr, "ogive: cannot load %s: %s\n", soname_, problem_.c_str());
  std::abort();
}
