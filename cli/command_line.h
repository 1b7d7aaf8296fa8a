// The command lines of ogive and ogive-script.
//
//   ogive [--message-box] [--no-preview | --picture FILE | --watch] [PLACE...]
//   ogive --check [PLACE...]
//   ogive --sheet [--unit mm|in] [PLACE...]
//   ogive --new [FOLDER...]
//   ogive --help | -h | --version
//
// A PLACE is a folder or PATH/OGIVE.DAT. With a folder the job runs there
// exactly as if the program had been started in it: the folder is entered
// before anything else happens. Several places are taken in turn
// (cli/batch.h). Help, version
// and usage errors neither read OGIVE.DAT nor touch OGIVE.OUT. What only
// prints (help, version, --check) ends with status 1 and a message on
// standard error when standard output could not be written. With no
// arguments nothing here does anything and the program runs as it always has.
#pragma once

#include <string>

#include <vector>

enum class CommandAction { kRun, kCheck, kSheet, kNew, kHelp, kVersion, kUsageError };

// How a run shows its preview.
enum class PreviewKind {
  kShown,    // in a window, else in the terminal, else headless
  kNone,     // --no-preview: the report at once, nothing shown or loaded
  kPicture,  // --picture FILE: the preview after drawing to FILE, no wait
  kWatched,  // --watch: shown, and drawn again whenever OGIVE.DAT is saved
};

struct CommandLine {
  CommandAction action = CommandAction::kRun;
  std::vector<std::string> places;  // FOLDER or PATH/OGIVE.DAT as given; none for the current folder
  PreviewKind preview = PreviewKind::kShown;
  std::string picture;       // kPicture: the file, .png or .svg
  bool message_box = false;  // failures also in a message box (the desktop entry asks for it)
  std::string error;         // what is wrong, for kUsageError
  std::string sheet_unit;    // kSheet: "mm" or "in" for the full-size template, empty for none
};

// Reads ogive's arguments; prints nothing and changes nothing.
CommandLine parse_command_line(int argc, const char* const* argv);

// Does what the command line asks that needs no job: prints the help, the
// version or the usage error, writes the starter jobs of --new
// (cli/starter_job.h). Returns the exit status when the program ends here,
// or -1 when the jobs are to follow (cli/batch.h).
int carry_out_command_line(const CommandLine& command);

// Enters the folder that place stands for ("" the current one); 1 with the
// reason on standard error (and in the message box) when it cannot.
int enter_place(const std::string& place);

// What a program that only prints ends with: its status, or 1 when standard
// output could not take what was printed (a full disk, say).
int output_status(const char* program, int status);

// ogive-script's own options (--help, -h, --version, each alone, or an
// unknown one) in argv[1]: prints what they ask for and returns the exit
// status; -1 when argv holds none and the script runs.
int take_script_options(int argc, const char* const* argv);

// The folder a place on the command line stands for: the place itself, or
// the folder of a path to OGIVE.DAT. Empty with *error set when the place is
// neither an existing folder nor a path ending in OGIVE.DAT.
std::string folder_of_place(const std::string& place, std::string* error);
