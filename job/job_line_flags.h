// job_line_flags: what is legal in a job file but hardly meant, line by
// line: a key found inside a comment or a word, a value with more than a
// number, a tab before "=", a key given twice, a line that holds no key,
// a marker inside a comment, a long line read as several. `ogive --check`
// shows each flag under its line; a run counts the lines that have one, so
// that it can point to the check.
//
// Feed every line in the order a watcher on read_job_lines is told them.
#pragma once

#include <string>
#include <vector>

#include "job/job_line.h"

// A real value as stored, as the messages show it: the shortest text that
// reads back as the same float ("0.1", "-0.5", "inf").
std::string job_value_text(float value);

class JobLineFlagger {
 public:
  // The flags of the line, in the order they are shown; the line's place
  // (line_number, piece) moves on to the next line's.
  std::vector<std::string> flags_of(const JobLine& line);

  // Where the next line stands: the file's line, and which piece of it
  // (0 for its start, 1 for character 81 on, ...).
  int line_number() const { return line_number_; }
  int piece() const { return piece_; }

  // Whether a line so far opened the data block.
  bool block_opened() const { return block_opened_; }

  // The line that last set the key (an index in kJobKeys), 0 for none.
  int set_on_line(int key) const { return set_on_line_[key]; }

 private:
  int line_number_ = 1;
  int piece_ = 0;
  bool block_opened_ = false;
  int set_on_line_[kJobKeyCount] = {};
};
