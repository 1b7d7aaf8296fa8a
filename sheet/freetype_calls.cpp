// freetype_calls: the calls made to FreeType (the library cairo's font faces
// are made from, loaded with cairo), through a table filled when a sheet is
// about to be made (see os/lazy_library.h).
#include <ft2build.h>
#include FT_FREETYPE_H

#include "os/lazy_library.h"
#include "sheet/sheet_libraries.h"

namespace {

#define FREETYPE_CALLS(CALL) \
  CALL(FT_Done_Face)         \
  CALL(FT_Init_FreeType)     \
  CALL(FT_New_Face)

struct FreetypeCalls {
  FREETYPE_CALLS(OGIVE_LAZY_SLOT)
} table;

const FreetypeCalls& freetype() {
  freetype_library().ready_or_die();
  return table;
}

}  // namespace

const LazyLibrary& freetype_library() {
  static const LazyLibrary loaded = [] {
    LazyLibrary library("libfreetype.so.6");
    FREETYPE_CALLS(OGIVE_LAZY_FIND)
    return library;
  }();
  return loaded;
}

FT_Error FT_Done_Face(FT_Face face) { return freetype().FT_Done_Face(face); }
FT_Error FT_Init_FreeType(FT_Library* alibrary) { return freetype().FT_Init_FreeType(alibrary); }
FT_Error FT_New_Face(FT_Library library, const char* filepathname, FT_Long face_index, FT_Face* aface) {
  return freetype().FT_New_Face(library, filepathname, face_index, aface);
}
