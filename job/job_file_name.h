// Which file in the current folder is the job file, and how messages name
// it.
//
// The job file is found as DOS finds a file, whose names have no case:
// "OGIVE.DAT" when that name exists, else the one name that differs from it
// only in case ("ogive.dat", "Ogive.Dat"). Several such names and no exact
// one are refused, naming them: which one was meant cannot be told.
//
// Messages name the job file as the command line gave its place
// ("b/OGIVE.DAT" for `ogive b`), so that a message from a batch of
// folders, or from a run started elsewhere, says which job it is about.
#pragma once

#include <string>

// The name of the job file to open in the current folder: "OGIVE.DAT", or
// its one case variant. *ambiguity (when given) is set to the names when
// several variants and no exact name exist; the name returned is then
// "OGIVE.DAT", which does not exist.
std::string locate_job_file(std::string* ambiguity = nullptr);

// The folder as the command line gave it, shown before the job file's name
// in messages from now on ("" for the current folder, the default; a
// trailing "/" may be given or not).
void set_job_folder_shown(const std::string& folder);

// The job file `name` as messages show it: the folder shown, then name.
std::string job_file_shown(const std::string& name);
