// script_reader: the scripted host's script, read whole before the run
// starts (the commands are listed in scripted_host.h).
#pragma once

#include <istream>
#include <string>
#include <vector>

struct ScriptCommand {
  enum class Kind { kMove, kPress, kRelease, kKey, kSnap };
  Kind kind = Kind::kMove;
  int x = 0;           // move
  int y = 0;           // move
  unsigned value = 0;  // press / release mask, key code
  std::string file;    // snap
  int line = 0;        // where it stands in the script, from 1
};

// Reads a whole script. On the first bad line it returns false and sets
// error to "NAME:LINE: what is wrong: the line".
bool parse_script(std::istream& in, const std::string& name, std::vector<ScriptCommand>& commands, std::string& error);
