#include "cli/preview_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/program.h"
#include "job/job_reader.h"
#include "os/file_watch.h"
#include "os/shown_text.h"
#include "platform/host/desktop/desktop_host.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/host.h"
#include "platform/host/scripted/picture_host.h"
#include "platform/host/terminal/terminal_host.h"
#include "sheet/picture_svg.h"

namespace {

bool is_svg(const std::string& file) { return file.size() >= 4 && file.compare(file.size() - 4, 4, ".svg") == 0; }

int run_to_picture(const std::string& file) {
  PictureHost machine;
  host_install(&machine);
  const int status = run_ogive();
  host_install(nullptr);
  if (status != 0) return status;  // no picture of a job that did not run
  if (is_svg(file)) return write_picture_svg(file);
  if (!machine.write_png(file)) {
    const int reason = errno;
    std::fprintf(stderr, "ogive: cannot write the picture %s%s%s\n", escape_controls(file).c_str(),
                 reason != 0 ? ": " : "", reason != 0 ? std::strerror(reason) : "");
    return 1;
  }
  return 0;
}

int run_shown() {
  std::unique_ptr<Host> machine = make_desktop_host();
  if (!machine) machine = make_terminal_host();
  if (!machine) machine = make_headless_host();
  host_install(machine.get());
  const int status = run_ogive();
  host_install(nullptr);
  machine.reset();  // the window closed, the terminal given back
  return status;
}

// The watch is set before the job is first read, so that a save made while
// the first picture is drawn is not missed.
int run_watched() {
  if (!file_watch_start(kJobFileName)) {
    std::fprintf(stderr, "ogive: cannot watch %s: %s\n", kJobFileName, std::strerror(errno));
    return 1;
  }
  const int status = run_shown();
  file_watch_stop();
  return status;
}

}  // namespace

int run_with_preview(const CommandLine& command) {
  switch (command.preview) {
    case PreviewKind::kNone:
      host_install(nullptr);  // the quiet host: nothing shown, the first wait reads Esc
      return run_ogive();
    case PreviewKind::kPicture:
      return run_to_picture(command.picture);
    case PreviewKind::kWatched:
      return run_watched();
    case PreviewKind::kShown:
      break;
  }
  return run_shown();
}
