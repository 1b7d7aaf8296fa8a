/*
 * Turns the arguments of ogive and ogive-script into an action and carries out the ones that need
 * no job. parse_command_line fills a CommandLine, or returns one that holds just a usage error.
 * carry_out_command_line then prints or writes what that asks for and gives an exit status, or -1
 * to let the jobs follow. Places are stored as typed while parsing; they meet the file system
 * later, when enter_place resolves one through folder_of_place and makes it the current folder.
 * Text that goes to standard output ends in output_status, which turns a failed write into status
 * 1.
 */
#include "cli/command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "app/start_up_failure.h"
#include "cli/starter_job.h"
#include "job/job_reader.h"
#include "os/shown_text.h"

#ifndef OGIVE_VERSION
#error "the build defines OGIVE_VERSION"
#endif

namespace {

// The unit of lengths of the user's locale (LC_MEASUREMENT): inches where
// it measures as the US do, else millimetres. Only that category is taken
// from the environment, and only for the question: numbers are written as
// before.
std::string locale_length_unit() {
#ifndef LC_MEASUREMENT
  return "mm";  // a C library without the category (the page's): metric
#else
  // A null second argument asks for the current setting without changing it. The answer is copied
  // into a string because the next setlocale call may overwrite the storage it points to.
  const char* const before = std::setlocale(LC_MEASUREMENT, nullptr);
  const std::string kept = before != nullptr ? before : "C";
  std::string unit = "mm";
  // An empty name takes the category from the environment. When that names a locale the system
  // lacks, the call returns null, changes nothing, and the unit stays "mm".
  if (std::setlocale(LC_MEASUREMENT, "") != nullptr) {
    const char* const measurement = nl_langinfo(_NL_MEASUREMENT_MEASUREMENT);
    // The item is a single byte compared as a number, not as the digit '2'.
    if (measurement != nullptr && measurement[0] == 2) unit = "in";
  }
  std::setlocale(LC_MEASUREMENT, kept.c_str());
  return unit;
#endif
}

// The synopsis alone follows a usage error; the help adds the rest.
constexpr const char* kSynopsis =
    "usage: ogive [--message-box] [--no-preview | --picture FILE | --watch] [FOLDER...]\n"
    "       ogive --check [FOLDER...]\n"
    "       ogive --sheet [--unit mm|in|locale] [FOLDER...]\n"
    "       ogive --new [FOLDER]\n"
    "       ogive --help | --version\n";
// Starts with an empty line because it is printed straight after kSynopsis; kScriptHelp does the
// same after kScriptSynopsis.
constexpr const char* kHelp =
    "\n"
    "Reads the lathe job in OGIVE.DAT, writes its pass table to OGIVE.OUT and\n"
    "shows the preview; in FOLDER when one is given, else in the current folder.\n"
    "A FOLDER may also be given as FOLDER/OGIVE.DAT. Several folders are taken\n"
    "in turn, each line printed names its job (a/OGIVE.DAT: ...), and the\n"
    "status is 1 when any of them failed. A job file named in another case\n"
    "(ogive.dat) is read when it is the only one.\n"
    "\n"
    "  --no-preview   write the report at once: no window, no terminal picture\n"
    "  --picture FILE write the preview after drawing to FILE (.png: the\n"
    "                 screen's 640x480 picture, .svg: the scene as vectors), a\n"
    "                 name relative to the job's folder; no wait for the mouse\n"
    "  --watch        keep the preview open and draw it again, with a new\n"
    "                 OGIVE.OUT, whenever OGIVE.DAT is saved (Esc ends it)\n"
    "  --new          write a starter OGIVE.DAT, each key explained; an existing\n"
    "                 one is never replaced\n"
    "  --check        explain how OGIVE.DAT is read and whether the job runs;\n"
    "                 nothing is written, drawn or sounded (status 0: it runs)\n"
    "  --sheet        write the shop sheet OGIVE.PDF beside the job, to print:\n"
    "                 the values, the preview and the pass table; OGIVE.OUT is\n"
    "                 not touched and nothing is shown\n"
    "  --unit mm|in   with --sheet: the job's lengths are millimetres or inches:\n"
    "                 every length says so, and the full-size template is added\n"
    "  --unit locale  the same in the unit of LC_MEASUREMENT (US: in, else mm)\n"
    "  --message-box  also show a failure in a message box (for the desktop)\n"
    "  -h, --help     show this text\n"
    "  --version      show the name and the version\n"
    "\n"
    "Exit status: 0 a normal end (also a job that makes no pass); 1 the job\n"
    "file missing or refused, or a file that cannot be written; 2 a usage\n"
    "error; 128 + the signal when ended by Ctrl-C (130), SIGTERM (143), a\n"
    "hang-up (129) or Ctrl-\\ (131).\n"
    "Environment: DISPLAY, WAYLAND_DISPLAY, TERM, COLORTERM,\n"
    "OGIVE_TERMINAL_PICTURE, PAPERSIZE, PAPERCONF, SOURCE_DATE_EPOCH and\n"
    "LC_MEASUREMENT; see ogive(1).\n"
    "\n"
    "Examples:\n"
    "  ogive --no-preview job1 job2 job3   the three reports, one after another\n"
    "  ogive --check */                    how every job below here is read\n"
    "  ogive --watch job1                  the preview follows each save of the job\n";

constexpr const char* kScriptSynopsis =
    "usage: ogive-script SCRIPT [LOG]\n"
    "       ogive-script --help | --version\n";
constexpr const char* kScriptHelp =
    "\n"
    "Runs the job in OGIVE.DAT in the current folder, as ogive does, with the\n"
    "mouse and the keys read from SCRIPT and the screen written to PNG files\n"
    "on request; LOG gets the speaker and video mode events.\n"
    "\n"
    "  -h, --help     show this text\n"
    "  --version      show the name and the version\n";

// Builds on a fresh CommandLine, so whatever was parsed before the error, places and --message-box
// included, is dropped.
CommandLine usage_error(const std::string& error) {
  CommandLine command;
  command.action = CommandAction::kUsageError;
  command.error = error;
  return command;
}

// The part of a path after its last "/".
const char* base_name(const std::string& path) {
  // The result points into path's own buffer and is valid only while path lives unchanged. Without
  // a slash it equals path.c_str(), which folder_of_place tests for. For "a/OGIVE.DAT" the slash
  // is at 1 and the result starts at 2.
  const size_t slash = path.rfind('/');
  return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

}  // namespace

int enter_place(const std::string& place) {
  if (place.empty()) return 0;
  std::string error;
  const std::string folder = folder_of_place(place, &error);
  // An empty folder means folder_of_place has already put the reason in error, and chdir is not
  // tried. If error is still empty below, it was chdir that failed, and errno gives the reason.
  if (folder.empty() || chdir(folder.c_str()) != 0) {
    if (error.empty()) error = "cannot enter " + escape_controls(folder) + ": " + std::strerror(errno);
    std::fprintf(stderr, "ogive: %s\n", error.c_str());
    // The text goes in as an argument, not as the format, so a "%" in a folder name is not read as
    // a conversion.
    notify_failure("%s", error.c_str());
    return 1;
  }
  return 0;
}

int output_status(const char* program, int status) {
  // Cleared so that an errno left by some earlier call is not reported as the reason. Output is
  // buffered, so a full disk may show only at this flush; ferror also catches a write that failed
  // earlier, in which case errno can still be 0 and the message gives no reason.
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  if (errno != 0) {
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program, std::strerror(errno));
  } else {
    std::fprintf(stderr, "%s: cannot write to standard output\n", program);
  }
  return 1;
}

CommandLine parse_command_line(int argc, const char* const* argv) {
  CommandLine command;
  bool options_end = false;
  bool have_unit = false;
  int previews = 0;  // --no-preview, --picture, --watch: at most one
  // Holds an index into argv; 0 can mean "none" because the loop starts at 1.
  int alone = 0;     // where --help or --version stands, which take nothing else
  for (int i = 1; i < argc; i++) {
    const std::string argument = argv[i];
    // A lone "-" and an empty argument count as places, as does anything after "--", so a folder
    // named "-x" can be given as "-- -x".
    if (!options_end && argument.size() > 1 && argument[0] == '-') {
      if (argument == "--unit" || argument.rfind("--unit=", 0) == 0) {
        // The shop sheet's unit, "--unit mm" or "--unit=mm".
        const bool joined = argument.size() > 6;
        // "--unit" has 6 characters, so a longer argument carries its value after the "=":
        // "--unit=mm" gives substr(7), "mm". Otherwise the next argument is consumed, even one
        // that starts with "-". "--unit=" is joined with an empty value and refused below.
        if (!joined && i + 1 == argc) return usage_error("--unit needs a unit: mm, in or locale");
        const std::string unit = joined ? argument.substr(7) : std::string(argv[++i]);
        if (unit.empty()) return usage_error("--unit needs a unit: mm, in or locale");
        if (unit != "mm" && unit != "in" && unit != "locale") {
          return usage_error("unknown unit: " + escape_controls(unit) + " (mm, in or locale)");
        }
        // "locale" is resolved here, so sheet_unit never holds anything but "mm", "in" or nothing.
        // A repeated --unit replaces the earlier one.
        command.sheet_unit = unit == "locale" ? locale_length_unit() : unit;
        have_unit = true;
      } else if (argument == "--sheet") {
        if (command.action == CommandAction::kCheck) return usage_error("--check and --sheet go alone");
        if (command.action == CommandAction::kNew) return usage_error("--new goes alone");
        // Once --help or --version has been seen the action stays theirs; the surplus check after
        // the loop then refuses the combination.
        if (alone == 0) command.action = CommandAction::kSheet;
      } else if (argument == "--") {
        options_end = true;
      } else if (argument == "--help" || argument == "-h" || argument == "--version") {
        if (alone == 0) {
          alone = i;
          command.action = argument == "--version" ? CommandAction::kVersion : CommandAction::kHelp;
        }
      } else if (argument == "--check") {
        if (command.action == CommandAction::kSheet) return usage_error("--check and --sheet go alone");
        if (command.action == CommandAction::kNew) return usage_error("--new goes alone");
        if (alone == 0) command.action = CommandAction::kCheck;
      } else if (argument == "--message-box") {
        command.message_box = true;
      } else if (argument == "--no-preview" || argument == "--watch") {
        command.preview = argument == "--watch" ? PreviewKind::kWatched : PreviewKind::kNone;
        // Counts occurrences, not kinds: "--watch --watch" makes 2 and is refused as well.
        previews++;
      } else if (argument == "--picture" || argument.rfind("--picture=", 0) == 0) {
        const bool joined = argument.size() > 9;
        if (!joined && i + 1 == argc) return usage_error("--picture needs a file: NAME.png or NAME.svg");
        command.picture = joined ? argument.substr(10) : std::string(argv[++i]);
        // The ending runs from the last dot and is compared with its case, so "a.b.svg" passes and
        // "out.PNG" does not. A name without a dot, or an empty one from "--picture=", gives an
        // empty ending and is refused.
        const size_t dot = command.picture.rfind('.');
        const std::string kind = dot == std::string::npos ? "" : command.picture.substr(dot);
        if (kind != ".png" && kind != ".svg") {
          return usage_error("--picture needs a file whose name ends in .png or .svg: " +
                             escape_controls(command.picture));
        }
        command.preview = PreviewKind::kPicture;
        previews++;
      } else if (argument == "--new") {
        if (command.action == CommandAction::kCheck || command.action == CommandAction::kSheet) {
          return usage_error("--new goes alone");
        }
        if (alone == 0) command.action = CommandAction::kNew;
      } else {
        return usage_error("unknown option: " + escape_controls(argument));
      }
    } else {
      command.places.push_back(argument);
    }
  }
  // Names an argument other than the option itself: for "--help job" alone is 1 and argv[2] is
  // named, for "job --help" alone is 2 and argv[1] is named.
  if (alone != 0 && argc > 2) return usage_error("surplus argument: " + escape_controls(argv[alone == 1 ? 2 : 1]));
  // Checked after the loop so that --unit may stand before or after --sheet.
  if (have_unit && command.action != CommandAction::kSheet) return usage_error("--unit goes with --sheet");
  if (previews > 1) return usage_error("--no-preview, --picture and --watch go alone");
  if (previews > 0 && command.action != CommandAction::kRun && alone == 0) {
    return usage_error("--no-preview, --picture and --watch go with a run, not with --check, --sheet or --new");
  }
  if (command.preview == PreviewKind::kWatched && command.places.size() > 1) {
    return usage_error("--watch takes one folder");
  }
  return command;
}

std::string folder_of_place(const std::string& place, std::string* error) {
  struct stat info;
  const bool exists = stat(place.c_str(), &info) == 0;
  // The folder test comes first, so a folder that itself bears the job file's name is entered as a
  // folder. *error is written only on failure, which enter_place relies on.
  if (exists && S_ISDIR(info.st_mode)) return place;
  const char* name = base_name(place);
  // The name must match exactly, case included. "b/OGIVE.DAT" yields "b/" with its slash kept, so
  // "/OGIVE.DAT" yields "/" and not an empty string; a bare name yields ".".
  if (std::strcmp(name, kJobFileName) == 0) {
    // The job file itself need not exist: the run then reports it missing,
    // as it would have in that folder.
    return name == place.c_str() ? std::string(".") : place.substr(0, name - place.c_str());
  }
  *error = exists ? escape_controls(place) + " is neither a folder nor a file named " + kJobFileName
                  : "cannot enter " + escape_controls(place) + ": " + std::strerror(errno);
  return std::string();
}

int carry_out_command_line(const CommandLine& command) {
  switch (command.action) {
    case CommandAction::kHelp:
      std::fputs(kSynopsis, stdout);
      std::fputs(kHelp, stdout);
      return output_status("ogive", 0);
    case CommandAction::kVersion:
      std::fputs("ogive " OGIVE_VERSION "\n", stdout);
      return output_status("ogive", 0);
    case CommandAction::kUsageError:
      std::fprintf(stderr, "ogive: %s\n", command.error.c_str());
      // A usage error goes to standard error throughout, leaving standard output empty for a
      // program that reads it.
      std::fputs(kSynopsis, stderr);
      return 2;
    case CommandAction::kNew:
      return output_status("ogive", write_starter_jobs(command.places));
    case CommandAction::kRun:
    case CommandAction::kCheck:
    case CommandAction::kSheet:
      break;
  }
  // Negative, so it cannot be mistaken for an exit status.
  return -1;
}

int take_script_options(int argc, const char* const* argv) {
  // A missing argument, an empty one, a lone "-" or a script's name leaves the arguments to the
  // script run.
  if (argc < 2 || argv[1][0] != '-' || argv[1][1] == '\0') return -1;
  const std::string option = argv[1];
  const bool known = option == "--help" || option == "-h" || option == "--version";
  if (!known || argc > 2) {
    // An unknown first option is blamed before anything after it; with a known one the second
    // argument is at fault, so "--help x" reports "surplus argument: x".
    const std::string wrong = known ? argv[2] : option;
    const bool is_option = wrong.size() > 1 && wrong[0] == '-';
    std::fprintf(stderr, "ogive-script: %s: %s\n", is_option ? "unknown option" : "surplus argument",
                 escape_controls(wrong).c_str());
    std::fputs(kScriptSynopsis, stderr);
    return 2;
  }
  if (option == "--version") {
    std::fputs("ogive-script " OGIVE_VERSION "\n", stdout);
  } else {
    std::fputs(kScriptSynopsis, stdout);
    std::fputs(kScriptHelp, stdout);
  }
  return output_status("ogive-script", 0);
}
