// The sheet's type: DejaVu Sans, its bold, and DejaVu Sans Mono (Debian's
// fonts-dejavu-core), loaded from their files rather than looked up by
// name, so that every machine sets the sheet in the same type whatever
// fonts it has besides. The PDF embeds the glyphs it uses.
#pragma once

#include <string>

#include <cairo.h>

struct SheetFonts {
  cairo_font_face_t* sans = nullptr;
  cairo_font_face_t* bold = nullptr;
  cairo_font_face_t* mono = nullptr;
  cairo_font_face_t* mono_bold = nullptr;
};

// False with *error set (which file, and why) when a font cannot be loaded.
bool load_sheet_fonts(SheetFonts* fonts, std::string* error);

// Gives the faces back; cairo drops each once nothing uses it any more.
void release_sheet_fonts(SheetFonts* fonts);
