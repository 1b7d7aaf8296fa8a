// The command lines of ogive and ogive-script.
//
//   ogive [--message-box] [FOLDER | PATH/OGIVE.DAT]
//   ogive --check [FOLDER | PATH/OGIVE.DAT]
//   ogive --sheet [--unit mm|in] [FOLDER | PATH/OGIVE.DAT]
//   ogive --help | -h | --version
//
// With a folder the job runs there exactly as if the program had been started
// in it: the folder is entered before anything else happens. Help, version
// and usage errors neither read OGIVE.DAT nor touch OGIVE.OUT. What only
// prints (help, version, --check) ends with status 1 and a message on
// standard error when standard output could not be written. With no
// arguments nothing here does anything and the program runs as it always has.
#pragma once

#include <string>

enum class CommandAction { kRun, kCheck, kSheet, kHelp, kVersion, kUsageError };

struct CommandLine {
  CommandAction action = CommandAction::kRun;
  std::string place;         // FOLDER or PATH/OGIVE.DAT as given; empty for the current folder
  bool message_box = false;  // failures also in a message box (the desktop entry asks for it)
  std::string error;         // what is wrong, for kUsageError
  std::string sheet_unit;    // kSheet: "mm" or "in" for the full-size template, empty for none
};

// Reads ogive's arguments; prints nothing and changes nothing.
CommandLine parse_command_line(int argc, const char* const* argv);

// Does what the command line asks short of the run itself: prints the help,
// the version or the usage error, enters the folder, explains the job
// file for --check (cli/job_explain.h).
// Returns the exit status when the program ends here, or -1 when run_ogive
// (or for kSheet the shop sheet, sheet/shop_sheet.h) is to follow, in the
// folder asked for, now the current one.
int carry_out_command_line(const CommandLine& command);

// ogive-script's own options (--help, -h, --version, each alone, or an
// unknown one) in argv[1]: prints what they ask for and returns the exit
// status; -1 when argv holds none and the script runs.
int take_script_options(int argc, const char* const* argv);

// The folder a place on the command line stands for: the place itself, or
// the folder of a path to OGIVE.DAT. Empty with *error set when the place is
// neither an existing folder nor a path ending in OGIVE.DAT.
std::string folder_of_place(const std::string& place, std::string* error);
