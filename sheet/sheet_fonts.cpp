/*
 * Loads the four faces through FreeType and wraps each in a cairo font face that owns it. Loading
 * is all or nothing: the first failure releases the faces already loaded. The caller should pass a
 * SheetFonts whose pointers are null, since they are overwritten without being released.
 */
#include "sheet/sheet_fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#ifndef OGIVE_FONT_DIR
#error "the build defines OGIVE_FONT_DIR, the folder of the DejaVu fonts"
#endif

namespace {

// The library outlives every face, so it is never done with: the process
// ends with it.
FT_Library font_library() {
  static FT_Library library = nullptr;
  if (library == nullptr && FT_Init_FreeType(&library) != 0) library = nullptr;
  return library;
}

// cairo tells user data apart by the key's address; its contents do not matter.
const cairo_user_data_key_t kFaceKey = {};

void done_with_face(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

cairo_font_face_t* load_face(const char* file, std::string* error) {
  const std::string path = std::string(OGIVE_FONT_DIR) + "/" + file;
  FT_Library library = font_library();
  FT_Face face = nullptr;
  if (library == nullptr || FT_New_Face(library, path.c_str(), 0, &face) != 0) {
    *error = "cannot load the font " + path + " (Debian's fonts-dejavu-core has it)";
    return nullptr;
  }
  cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(face, 0);
  // cairo may keep the face past our last use of it: the FreeType face goes
  // with it.
  if (cairo_font_face_set_user_data(font, &kFaceKey, face, done_with_face) != CAIRO_STATUS_SUCCESS) {
    // The callback was not attached, so the FreeType face has to be freed by hand, after the cairo
    // face that refers to it.
    cairo_font_face_destroy(font);
    FT_Done_Face(face);
    *error = "cannot set up the font " + path;
    return nullptr;
  }
  return font;
}

}  // namespace

bool load_sheet_fonts(SheetFonts* fonts, std::string* error) {
  const struct {
    cairo_font_face_t** face;
    const char* file;
  } wanted[] = {{&fonts->sans, "DejaVuSans.ttf"},
                {&fonts->bold, "DejaVuSans-Bold.ttf"},
                {&fonts->mono, "DejaVuSansMono.ttf"},
                {&fonts->mono_bold, "DejaVuSansMono-Bold.ttf"}};
  for (const auto& font : wanted) {
    *font.face = load_face(font.file, error);
    if (*font.face == nullptr) {
      // Faces not reached yet are still null from the struct's defaults, and release skips those.
      release_sheet_fonts(fonts);
      return false;
    }
  }
  return true;
}

void release_sheet_fonts(SheetFonts* fonts) {
  // Each pointer is nulled after its release, so a second call does nothing.
  for (cairo_font_face_t** face : {&fonts->sans, &fonts->bold, &fonts->mono, &fonts->mono_bold}) {
    if (*face != nullptr) cairo_font_face_destroy(*face);
    *face = nullptr;
  }
}
