// ogive --new [FOLDER...]: a starter OGIVE.DAT to edit, the example job with
// a comment before each key saying what it means and what values it takes.
// The comments are written so that `ogive --check` flags none of its lines.
#pragma once

#include <string>
#include <vector>

// The starter job file's text.
extern const char* const kStarterJob;

// Writes the starter job into each folder (none: the current one), creating
// a folder that does not exist. A job file that exists already, under its
// name in any case, is never replaced: that folder fails with a message on
// standard error. Returns 0 when every one was written, else 1.
int write_starter_jobs(const std::vector<std::string>& folders);
