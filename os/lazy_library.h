// lazy_library: a shared library opened at run time, when a part of the
// program (a host, the shop sheet) is about to use it, and the calls that
// part makes found in it by name.
//
// The program links none of the display and picture libraries, nor the
// shop sheet's (cairo, FreeType, libpaper): loading and relocating them
// (with the sixty-odd libraries they pull in) was most of the time of a run
// that shows nothing. A run that never opens a window, draws a terminal
// picture or makes a sheet (headless, scripted, --check, --help) never
// loads them.
//
// Each library has one file of its own (sdl_calls.cpp, chafa_calls.cpp, ...):
// the list of the calls used, the table of pointers made from it, and a
// definition of each call, with the header's exact signature, that goes
// through the table. The code calling the library compiles unchanged
// against the library's headers. Usage, for a library "foo":
//
//   #define FOO_CALLS(CALL) CALL(foo_open) CALL(foo_close)
//   struct FooCalls { FOO_CALLS(OGIVE_LAZY_SLOT) } table;  // one pointer per call
//   const LazyLibrary& foo_library() {
//     static const LazyLibrary loaded = [] {
//       LazyLibrary library("libfoo.so.1");
//       FOO_CALLS(OGIVE_LAZY_FIND)  // fills `table`
//       return library;
//     }();
//     return loaded;
//   }
//   const FooCalls& foo() { foo_library().ready_or_die(); return table; }
//   int foo_open(const char* name) { return foo().foo_open(name); }
//
// The user asks usable() before it starts to use the library, and falls
// back to what it can do without (saying so) when it is not; a call made all the
// same ends the run with the reason (ready_or_die) rather than through a
// null pointer.
#pragma once

#include <string>

class LazyLibrary {
 public:
  // Opens the library; soname is the file name the dynamic loader looks up
  // (the library's SONAME, e.g. "libX11.so.6").
  explicit LazyLibrary(const char* soname);

  // Finds a call; once one is missing the library is not usable.
  template <typename Function>
  void find(const char* name, Function*& slot) {
    // POSIX guarantees that what dlsym finds converts to a function pointer.
    slot = reinterpret_cast<Function*>(symbol(name));
  }

  // Opened, with every call found.
  bool usable() const { return problem_.empty(); }
  // Why not: the dynamic loader's own words (the file, the missing call).
  const std::string& problem() const { return problem_; }
  const char* soname() const { return soname_; }

  // Ends the run with the reason when the library is not usable: for a call
  // made although usable() said no.
  void ready_or_die() const;

 private:
  void* symbol(const char* name);

  const char* soname_;
  void* handle_ = nullptr;
  std::string problem_;
};

// The table of a library's calls, made from its list: one pointer per call,
// of the call's own type (named as the call, so it cannot stand in
// parentheses).
#define OGIVE_LAZY_SLOT(name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)
// Finds each call of the list in `library` and stores it in `table`.
#define OGIVE_LAZY_FIND(name) library.find(#name, table.name);
