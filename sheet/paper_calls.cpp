// paper_calls: the calls made to libpaper, through a table filled when a
// sheet is about to be made (see os/lazy_library.h).
#include <paper.h>

#include "os/lazy_library.h"
#include "sheet/sheet_libraries.h"

namespace {

// Expanded twice, into the table's slots and into their lookups, so the two hold the same names; a
// further call needs its line here and a forwarding function below.
#define PAPER_CALLS(CALL) \
  CALL(defaultpapername)  \
  CALL(paperdone)         \
  CALL(paperinfo)         \
  CALL(paperinit)         \
  CALL(papername)         \
  CALL(paperpsheight)     \
  CALL(paperpswidth)      \
  CALL(systempapername)

struct PaperCalls {
  PAPER_CALLS(OGIVE_LAZY_SLOT)
} table;

const PaperCalls& libpaper() {
  paper_library().ready_or_die();
  return table;
}

}  // namespace

const LazyLibrary& paper_library() {
  // The initialiser runs once, on the first call, and fills table as well as making the
  // LazyLibrary.
  static const LazyLibrary loaded = [] {
    LazyLibrary library("libpaper.so.1");
    PAPER_CALLS(OGIVE_LAZY_FIND)
    return library;
  }();
  return loaded;
}

// Defined under libpaper's own names, so system_paper calls them as it would the library; the
// member access picks the slot, so none calls itself.
const char* defaultpapername() { return libpaper().defaultpapername(); }
int paperdone() { return libpaper().paperdone(); }
const struct paper* paperinfo(const char* name) { return libpaper().paperinfo(name); }
int paperinit() { return libpaper().paperinit(); }
const char* papername(const struct paper* spaper) { return libpaper().papername(spaper); }
double paperpsheight(const struct paper* spaper) { return libpaper().paperpsheight(spaper); }
double paperpswidth(const struct paper* spaper) { return libpaper().paperpswidth(spaper); }
char* systempapername() { return libpaper().systempapername(); }
