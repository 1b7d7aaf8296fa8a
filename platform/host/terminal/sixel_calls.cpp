// sixel_calls: the calls made to libsixel, through a table filled when the
// first sixel picture is drawn (see shared/lazy_library.h).
#include <sixel.h>

#include "platform/host/shared/lazy_library.h"
#include "platform/host/terminal/picture_libraries.h"

namespace {

// Serves both as the slots of SixelCalls and as the names to look up, so one edit keeps the two in
// step.
#define SIXEL_CALLS(CALL)            \
  CALL(sixel_dither_new)             \
  CALL(sixel_dither_set_palette)     \
  CALL(sixel_dither_set_pixelformat) \
  CALL(sixel_dither_unref)           \
  CALL(sixel_encode)                 \
  CALL(sixel_output_new)             \
  CALL(sixel_output_unref)

struct SixelCalls {
  SIXEL_CALLS(OGIVE_LAZY_SLOT)
} table;

// Checks the library before handing out the table, so no caller gets slots that were not filled.
const SixelCalls& sixel() {
  sixel_library().ready_or_die();
  return table;
}

}  // namespace

const LazyLibrary& sixel_library() {
  static const LazyLibrary loaded = [] {
    LazyLibrary library("libsixel.so.1");
    SIXEL_CALLS(OGIVE_LAZY_FIND)
    return library;
  }();
  return loaded;
}

// The new object comes back through ppdither and the return value is only a status, to be tested
// before the object is used.
SIXELSTATUS sixel_dither_new(sixel_dither_t** ppdither, int ncolors, sixel_allocator_t* allocator) {
  return sixel().sixel_dither_new(ppdither, ncolors, allocator);
}
// Three bytes a colour, red, green and blue: 256 colours take 768 bytes.
void sixel_dither_set_palette(sixel_dither_t* dither, unsigned char* palette) {
  sixel().sixel_dither_set_palette(dither, palette);
}
void sixel_dither_set_pixelformat(sixel_dither_t* dither, int pixelformat) {
  sixel().sixel_dither_set_pixelformat(dither, pixelformat);
}
void sixel_dither_unref(sixel_dither_t* dither) { sixel().sixel_dither_unref(dither); }
// Palette and pixel format must be set on the dither beforehand, since the pixels are read by them
// here.
SIXELSTATUS sixel_encode(unsigned char* pixels, int width, int height, int depth, sixel_dither_t* dither,
                         sixel_output_t* context) {
  return sixel().sixel_encode(pixels, width, height, depth, dither, context);
}
// The library hands priv back to fn_write with each piece of output, so what it points to must
// outlive the encoding.
SIXELSTATUS sixel_output_new(sixel_output_t** output, sixel_write_function fn_write, void* priv,
                             sixel_allocator_t* allocator) {
  return sixel().sixel_output_new(output, fn_write, priv, allocator);
}
void sixel_output_unref(sixel_output_t* output) { sixel().sixel_output_unref(output); }
