// A library whose constructor aborts the process as it is loaded, as a
// broken copy of a library might: the tests put it, under a library's
// name, in a folder named first in LD_LIBRARY_PATH.
#include <cstdlib>

namespace {

__attribute__((constructor)) void abort_on_load() { std::abort(); }

}  // namespace
