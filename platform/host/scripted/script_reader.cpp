// script_reader: the script reader of the scripted host.
//
// The whole script is read before the run starts, so a mistake on the last
// line is reported at once and not after the program has half run.
#include <charconv>
#include <climits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host/scripted/script_reader.h"

namespace {

constexpr std::string_view kBlanks = " \t";

// Splits at runs of blanks, so no word is empty. The words are views into the caller's line and
// last only as long as its text.
std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while ((at = line.find_first_not_of(kBlanks, at)) != std::string_view::npos) {
    size_t end = line.find_first_of(kBlanks, at);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// The whole word must be the number: "12x" stops at the x and fails, and so does "+5", as
// from_chars takes no plus sign. The value may already be overwritten when the range check returns
// false.
bool integer_of(std::string_view word, long min, long max, long& value) {
  const char* end = word.data() + word.size();
  auto [stop, failure] = std::from_chars(word.data(), end, value);
  return failure == std::errc{} && stop == end && value >= min && value <= max;
}

// The file name is the rest of the line, so names with blanks work.
std::string_view snap_file_of(std::string_view line) {
  size_t start = line.find_first_not_of(kBlanks);
  size_t after_word = line.find_first_of(kBlanks, start);
  if (after_word == std::string_view::npos) return {};
  size_t file_start = line.find_first_not_of(kBlanks, after_word);
  if (file_start == std::string_view::npos) return {};
  // Trailing blanks are cut and inner ones kept: "snap  my shot.png " gives "my shot.png".
  size_t file_end = line.find_last_not_of(kBlanks);
  return line.substr(file_start, file_end + 1 - file_start);
}

// Fills command from one line, or returns what is wrong with it.
const char* read_command(std::string_view line, ScriptCommand& command) {
  std::vector<std::string_view> words = words_of(line);
  // Needs a line with at least one word; parse_script skips blank lines before it calls here.
  std::string_view verb = words[0];
  size_t arguments = words.size() - 1;
  long a = 0, b = 0;
  if (verb == "move") {
    if (arguments != 2) return "move takes X and Y";
    // The int limits make the casts below lossless where long is wider than int.
    if (!integer_of(words[1], INT_MIN, INT_MAX, a) || !integer_of(words[2], INT_MIN, INT_MAX, b)) {
      return "X and Y must be integers";
    }
    command.kind = ScriptCommand::Kind::kMove;
    command.x = static_cast<int>(a);
    command.y = static_cast<int>(b);
  } else if (verb == "press" || verb == "release") {
    if (arguments != 1) return "press and release take one MASK";
    if (!integer_of(words[1], 1, 7, a)) return "MASK must be 1 to 7";
    command.kind = verb == "press" ? ScriptCommand::Kind::kPress : ScriptCommand::Kind::kRelease;
    command.value = static_cast<unsigned>(a);
  } else if (verb == "key") {
    if (arguments != 1) return "key takes one CODE";
    if (!integer_of(words[1], 0, 255, a)) return "CODE must be 0 to 255";
    command.kind = ScriptCommand::Kind::kKey;
    command.value = static_cast<unsigned>(a);
  } else if (verb == "snap") {
    // Taken from the line again, since the split words have lost the blanks inside a name.
    std::string_view file = snap_file_of(line);
    if (file.empty()) return "snap takes a FILE";
    command.kind = ScriptCommand::Kind::kSnap;
    command.file = std::string(file);
  } else {
    return "unknown command";
  }
  return nullptr;
}

}  // namespace

bool parse_script(std::istream& in, const std::string& name, std::vector<ScriptCommand>& commands, std::string& error) {
  // After a bad line the list still holds the commands read before it, so callers must go by the
  // result.
  commands.clear();
  std::string text;
  // Counting in the loop header includes the skipped blank and comment lines, so the number
  // matches the script as an editor shows it.
  for (int number = 1; std::getline(in, text); ++number) {
    std::string_view line = text;
    // Left in place, the CR would stick to the last word and "key 27" would fail as a number.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // CR LF scripts
    size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos || line[first] == '#') continue;
    ScriptCommand command;
    if (const char* wrong = read_command(line, command)) {
      error = name + ":" + std::to_string(number) + ": " + wrong + ": " + std::string(line);
      return false;
    }
    command.line = number;
    commands.push_back(std::move(command));
  }
  // The loop ends alike at the end of the input and on a read error; only bad() tells a cut-off
  // script from a complete one.
  if (in.bad()) {
    error = name + ": cannot read the script";
    return false;
  }
  return true;
}
