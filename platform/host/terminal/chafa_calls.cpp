// chafa_calls: the calls made to libchafa, through a table filled when the
// first picture in symbols is drawn (see os/lazy_library.h).
#include <chafa.h>

#include "os/lazy_library.h"
#include "platform/host/terminal/picture_libraries.h"

namespace {

// The definitions below take the place of Chafa's functions of the same names, so drawing code
// written against chafa.h works unchanged while the library is opened at run time. A call goes
// from the forwarder to chafa(), which has chafa_library() open the library and look up these
// names once, then through the member of the same name in the table. Members and lookups both come
// from this list. A Chafa function newly called has to be added here and given a forwarder with
// the signature from chafa.h.
#define CHAFA_CALLS(CALL)                             \
  CALL(chafa_canvas_config_new)                       \
  CALL(chafa_canvas_config_set_bg_color)              \
  CALL(chafa_canvas_config_set_canvas_mode)           \
  CALL(chafa_canvas_config_set_color_extractor)       \
  CALL(chafa_canvas_config_set_dither_mode)           \
  CALL(chafa_canvas_config_set_fg_only_enabled)       \
  CALL(chafa_canvas_config_set_geometry)              \
  CALL(chafa_canvas_config_set_pixel_mode)            \
  CALL(chafa_canvas_config_set_preprocessing_enabled) \
  CALL(chafa_canvas_config_set_symbol_map)            \
  CALL(chafa_canvas_config_set_work_factor)           \
  CALL(chafa_canvas_config_unref)                     \
  CALL(chafa_canvas_draw_all_pixels)                  \
  CALL(chafa_canvas_get_char_at)                      \
  CALL(chafa_canvas_get_raw_colors_at)                \
  CALL(chafa_canvas_new)                              \
  CALL(chafa_canvas_unref)                            \
  CALL(chafa_set_n_threads)                           \
  CALL(chafa_symbol_map_add_by_tags)                  \
  CALL(chafa_symbol_map_new)                          \
  CALL(chafa_symbol_map_unref)

// The members share their names with the global functions. Inside a forwarder the call must go
// through chafa(): the bare name would be the forwarder itself, calling itself without end.
struct ChafaCalls {
  CHAFA_CALLS(OGIVE_LAZY_SLOT)
} table;

const ChafaCalls& chafa() {
  // Every forwarder passes here, the setters and unrefs too, so even a first call that only sets
  // the thread count opens the library.
  chafa_library().ready_or_die();
  return table;
}

}  // namespace

const LazyLibrary& chafa_library() {
  static const LazyLibrary loaded = [] {
    // The number at the end is the library's ABI version. The signatures compiled in from chafa.h
    // have to match it, so the two change together.
    LazyLibrary library("libchafa.so.0");
    // Expands to one lookup for each name in the list, and has to stay between the opening of the
    // library and the return.
    CHAFA_CALLS(OGIVE_LAZY_FIND)
    return library;
  }();
  return loaded;
}

// ---- the library -----------------------------------------------------------------

void chafa_set_n_threads(gint n) { chafa().chafa_set_n_threads(n); }

// ---- the canvas ----------------------------------------------------------------

ChafaCanvasConfig* chafa_canvas_config_new() { return chafa().chafa_canvas_config_new(); }
// One number holds the three channels, red highest: red 255, green 128, blue 0 is 0xFF8000.
void chafa_canvas_config_set_bg_color(ChafaCanvasConfig* config, guint32 bg_color_packed_rgb) {
  chafa().chafa_canvas_config_set_bg_color(config, bg_color_packed_rgb);
}
void chafa_canvas_config_set_canvas_mode(ChafaCanvasConfig* config, ChafaCanvasMode mode) {
  chafa().chafa_canvas_config_set_canvas_mode(config, mode);
}
void chafa_canvas_config_set_color_extractor(ChafaCanvasConfig* config, ChafaColorExtractor color_extractor) {
  chafa().chafa_canvas_config_set_color_extractor(config, color_extractor);
}
void chafa_canvas_config_set_dither_mode(ChafaCanvasConfig* config, ChafaDitherMode dither_mode) {
  chafa().chafa_canvas_config_set_dither_mode(config, dither_mode);
}
void chafa_canvas_config_set_fg_only_enabled(ChafaCanvasConfig* config, gboolean fg_only_enabled) {
  chafa().chafa_canvas_config_set_fg_only_enabled(config, fg_only_enabled);
}
// Width and height count character cells, not pixels: 80 by 25 asks for 80 columns and 25 rows,
// whatever the size of the picture drawn later.
void chafa_canvas_config_set_geometry(ChafaCanvasConfig* config, gint width, gint height) {
  chafa().chafa_canvas_config_set_geometry(config, width, height);
}
void chafa_canvas_config_set_pixel_mode(ChafaCanvasConfig* config, ChafaPixelMode pixel_mode) {
  chafa().chafa_canvas_config_set_pixel_mode(config, pixel_mode);
}
void chafa_canvas_config_set_preprocessing_enabled(ChafaCanvasConfig* config, gboolean preprocessing_enabled) {
  chafa().chafa_canvas_config_set_preprocessing_enabled(config, preprocessing_enabled);
}
void chafa_canvas_config_set_symbol_map(ChafaCanvasConfig* config, const ChafaSymbolMap* symbol_map) {
  chafa().chafa_canvas_config_set_symbol_map(config, symbol_map);
}
void chafa_canvas_config_set_work_factor(ChafaCanvasConfig* config, gfloat work_factor) {
  chafa().chafa_canvas_config_set_work_factor(config, work_factor);
}
void chafa_canvas_config_unref(ChafaCanvasConfig* config) { chafa().chafa_canvas_config_unref(config); }

// src_width and src_height are in pixels, but src_rowstride is the bytes from one row to the next:
// 640 pixels of four bytes without padding make 2560. Nothing is checked here, so src_pixels must
// hold src_height such rows in the format src_pixel_type names.
void chafa_canvas_draw_all_pixels(ChafaCanvas* canvas, ChafaPixelType src_pixel_type, const guint8* src_pixels,
                                  gint src_width, gint src_height, gint src_rowstride) {
  chafa().chafa_canvas_draw_all_pixels(canvas, src_pixel_type, src_pixels, src_width, src_height, src_rowstride);
}
// x and y are a cell's column and row, counted from 0 within the geometry of the config.
gunichar chafa_canvas_get_char_at(ChafaCanvas* canvas, gint x, gint y) {
  return chafa().chafa_canvas_get_char_at(canvas, x, y);
}
// Fills both colours of one cell in a single call. They are signed because Chafa gives -1 for a
// transparent one.
void chafa_canvas_get_raw_colors_at(ChafaCanvas* canvas, gint x, gint y, gint* fg_out, gint* bg_out) {
  chafa().chafa_canvas_get_raw_colors_at(canvas, x, y, fg_out, bg_out);
}
// The config has to be complete by now: the canvas works from its own copy, so a setter called
// afterwards does not reach it.
ChafaCanvas* chafa_canvas_new(const ChafaCanvasConfig* config) { return chafa().chafa_canvas_new(config); }
void chafa_canvas_unref(ChafaCanvas* canvas) { chafa().chafa_canvas_unref(canvas); }

void chafa_symbol_map_add_by_tags(ChafaSymbolMap* symbol_map, ChafaSymbolTags tags) {
  chafa().chafa_symbol_map_add_by_tags(symbol_map, tags);
}
ChafaSymbolMap* chafa_symbol_map_new() { return chafa().chafa_symbol_map_new(); }
// Drops one reference, which pairs with the one chafa_symbol_map_new gives; the config and the
// canvas have unrefs of their own.
void chafa_symbol_map_unref(ChafaSymbolMap* symbol_map) { chafa().chafa_symbol_map_unref(symbol_map); }
