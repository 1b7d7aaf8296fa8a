// web_main: the page's way into the program. The page (page.js) writes the
// job to OGIVE.DAT in the module's own folder, calls these and reads
// OGIVE.OUT and what the program printed back; nothing leaves the page.
//
//   web_run()            one run of the program, as `ogive` in that folder
//   web_check()          the job file explained, as `ogive --check`
//   web_sheet(unit)      the shop sheet's print view (web_sheet.h), "" when refused
//   web_pointer_moved(x, y), web_button(x, y, mask, down), web_key(code)
//                        the canvas' mouse and keys, in screen pixels
//   web_idle()           1 while the run waits with nothing left to take
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "app/program.h"
#include "app/program_reset.h"
#include "cli/job_explain.h"
#include "platform/host/host.h"
#include "platform/host/web/web_host.h"
#include "platform/host/web/web_sheet.h"

namespace {
constexpr const char* kJobFolder = "/job";
}

extern "C" {

EMSCRIPTEN_KEEPALIVE int web_run() {
  reset_program_state();
  web_host().start_run();
  host_install(&web_host());
  const int status = run_ogive();
  web_host().present();
  host_install(nullptr);
  return status;
}

EMSCRIPTEN_KEEPALIVE int web_check() {
  reset_program_state();
  return explain_job_file();
}

EMSCRIPTEN_KEEPALIVE const char* web_sheet(const char* unit) {
  static std::string page;
  reset_program_state();
  page = shop_sheet_page(unit);
  return page.c_str();
}

EMSCRIPTEN_KEEPALIVE void web_pointer_moved(int x, int y) { web_host().pointer_moved(x, y); }

EMSCRIPTEN_KEEPALIVE void web_button(int x, int y, int mask, int down) {
  web_host().button(x, y, static_cast<unsigned>(mask), down != 0);
}

EMSCRIPTEN_KEEPALIVE void web_key(int code) { web_host().key(code); }

EMSCRIPTEN_KEEPALIVE int web_idle() { return web_host().idle() ? 1 : 0; }

}  // extern "C"

int main() {
  mkdir(kJobFolder, 0755);
  return chdir(kJobFolder) == 0 ? 0 : 1;
}
