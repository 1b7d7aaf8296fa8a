// tinfo_calls: the calls made to the terminfo library, through a table
// filled when a terminal's type is first looked up, so that a run with no
// terminal (headless, scripted, --check) never loads it
// (os/lazy_library.h).
#include <curses.h>
#include <term.h>

#include "os/lazy_library.h"
#include "platform/host/terminal/terminal_screen.h"

namespace {

#define TINFO_CALLS(CALL) \
  CALL(setupterm)         \
  CALL(tigetflag)         \
  CALL(tigetnum)          \
  CALL(tigetstr)

struct TinfoCalls {
  TINFO_CALLS(OGIVE_LAZY_SLOT)
} table;

const TinfoCalls& tinfo() {
  tinfo_library().ready_or_die();
  return table;
}

}  // namespace

const LazyLibrary& tinfo_library() {
  static const LazyLibrary loaded = [] {
    LazyLibrary library("libtinfo.so.6");
    TINFO_CALLS(OGIVE_LAZY_FIND)
    return library;
  }();
  return loaded;
}

int setupterm(NCURSES_CONST char* term, int filedes, int* errret) { return tinfo().setupterm(term, filedes, errret); }
int tigetflag(NCURSES_CONST char* capname) { return tinfo().tigetflag(capname); }
int tigetnum(NCURSES_CONST char* capname) { return tinfo().tigetnum(capname); }
char* tigetstr(NCURSES_CONST char* capname) { return tinfo().tigetstr(capname); }
