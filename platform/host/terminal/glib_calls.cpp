// glib_calls: the calls made to GLib (libchafa's own base library, loaded
// with it), through a table filled when the first picture in symbols is
// drawn (see os/lazy_library.h).
#include <glib.h>

#include "os/lazy_library.h"
#include "platform/host/terminal/picture_libraries.h"

namespace {

// g_base64_decode and g_free: the tests read the kitty images back with
// them.
#define GLIB_CALLS(CALL) \
  CALL(g_base64_decode)  \
  CALL(g_free)           \
  CALL(g_unichar_to_utf8)

struct GlibCalls {
  GLIB_CALLS(OGIVE_LAZY_SLOT)
} table;

const GlibCalls& glib() {
  glib_library().ready_or_die();
  return table;
}

}  // namespace

const LazyLibrary& glib_library() {
  static const LazyLibrary loaded = [] {
    LazyLibrary library("libglib-2.0.so.0");
    GLIB_CALLS(OGIVE_LAZY_FIND)
    return library;
  }();
  return loaded;
}

guchar* g_base64_decode(const gchar* text, gsize* out_len) { return glib().g_base64_decode(text, out_len); }
void g_free(gpointer mem) { glib().g_free(mem); }
gint g_unichar_to_utf8(gunichar c, gchar* outbuf) { return glib().g_unichar_to_utf8(c, outbuf); }
