#include "job/job_line_flags.h"

#include <cctype>
#include <charconv>
#include <cstring>

#include "base/records.h"
#include "job/shape_line.h"
#include "os/shown_text.h"

namespace {

using Flags = std::vector<std::string>;

bool is_word_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string trimmed(const char* text) {
  std::string s = text;
  return trim_line(s.data());
}

std::string lower_case(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The stored value as --check shows it.
std::string stored_text_of(const JobLine& line) {
  if (line.key == kToolTypeKey) return std::to_string(static_cast<int>(line.stored));
  return job_value_text(static_cast<float>(line.stored));
}

// Where the key was found, when that is not where a key belongs.
void flag_key_place(const JobLine& line, Flags& flags) {
  const std::string text = line.text;
  const std::string key = kJobKeys[line.key];
  const size_t at = line.key_at;
  const size_t end = at + key.size();
  const size_t comment = text.find(';');
  if (comment != std::string::npos && comment < at) {
    flags.push_back("\"" + key + "\" is found inside a comment, not at the start of the line");
    return;
  }
  const bool inside_word =
      (at > 0 && is_word_character(text[at - 1])) || (end < text.size() && is_word_character(text[end]));
  if (inside_word) {
    size_t first = at;
    while (first > 0 && is_word_character(text[first - 1])) first--;
    size_t last = end;
    while (last < text.size() && is_word_character(text[last])) last++;
    flags.push_back("\"" + key + "\" is found inside the word " + quoted_text(text.substr(first, last - first)));
    return;
  }
  if (at > 0) flags.push_back("\"" + key + "\" is not at the start of the line");
}

// The reader cuts a key line first at "=", tab or ";": a tab that comes
// before the "=" (after the key or before it) cuts the line there, and the
// value is read from after the tab, "=" and all.
void flag_tab_before_equals(const JobLine& line, Flags& flags) {
  const char* const cut = std::strpbrk(line.text, "=\t;");
  if (cut != nullptr && *cut == '\t' && std::strchr(cut, '=') != nullptr) {
    flags.push_back("a tab stands before \"=\": the value is read from after the tab; write a space there");
  }
}

// toolt keeps the digits before any "." or exponent, modulo 65536 as a
// 16-bit signed number: a number written as 0.5, 1e3 or 65536 is stored
// as another. Flags that and returns where the number as written ends.
const char* flag_tool_type_number(const JobLine& line, const char* integer_end, Flags& flags) {
  const char* const real_end = job_real_end(line.value_text);
  if (real_end == nullptr || real_end < integer_end) return integer_end;
  if (parse_job_real(line.value_text) != line.stored) {
    const char* start = line.value_text;
    while (*start == ' ' || *start == '\t') start++;
    flags.push_back("the number " + quoted_text(std::string(start, real_end)) + " is stored as " +
                    stored_text_of(line) +
                    ": toolt keeps the whole number before any \".\" or exponent, modulo 65536, "
                    "from -32768 to 32767");
  }
  return real_end;
}

// The tool named in words instead of its number.
std::string tool_type_hint(const std::string& value) {
  const std::string word = lower_case(value.substr(0, value.find_first_of(" \t")));
  if (word == "flat") return "; for a flat tool write toolt = 1";
  if (word == "round" || word == "round-nosed") return "; for a round-nosed tool write toolt = 0";
  return "";
}

// A value text that is not a number, or has more than a number.
void flag_value_text(const JobLine& line, Flags& flags) {
  const std::string value = line.value_text == nullptr ? std::string() : trimmed(line.value_text);
  if (value.empty()) {
    flags.push_back("no value after the key: stored as 0");
    return;
  }
  const char* end = line.key == kToolTypeKey ? job_integer_end(line.value_text) : job_real_end(line.value_text);
  if (end == nullptr) {
    const std::string hint = line.key == kToolTypeKey ? tool_type_hint(value) : "";
    flags.push_back("the value " + quoted_text(value) + " is not a number: stored as 0" + hint);
    return;
  }
  if (line.key == kToolTypeKey) end = flag_tool_type_number(line, end, flags);
  const std::string rest = trimmed(end);
  if (!rest.empty()) {
    flags.push_back("the value " + quoted_text(value) + " has " + quoted_text(rest) +
                    " after the number, which is not read");
  }
}

std::string key_list() {
  std::string list;
  for (int k = 0; k < kJobKeyCount; k++) {
    if (k > 0) list += k == kJobKeyCount - 1 ? " and " : ", ";
    list += kJobKeys[k];
  }
  return list;
}

// A line with "=" but none of the keys: the word before the "=" is named,
// with the key it was perhaps meant to be when only its case differs.
void flag_no_key(const JobLine& line, Flags& flags) {
  const std::string text = line.text;
  const std::string word = trimmed(text.substr(0, text.find('=')).c_str());
  const std::string lower = lower_case(word);
  for (const char* key : kJobKeys) {  // the shape's key too
    if (lower.find(key) != std::string::npos) {
      flags.push_back(quoted_text(word) + " is no key: the keys are written in lower case, as " + key);
      return;
    }
  }
  flags.push_back(quoted_text(word) + " is no key; the keys are " + key_list());
}

// The word before the "=" of a line, trimmed.
std::string word_before_equals(const char* text) {
  const std::string line = text;
  return trimmed(line.substr(0, line.find('=')).c_str());
}

// Where a key line's key was found, when not where a key belongs: "its
// comment "feeds"", "the word "speeds"", or empty when it starts the line.
std::string misplaced_key_place(const JobLine& line) {
  const std::string text = line.text;
  const size_t at = line.key_at;
  const size_t end = at + std::strlen(kJobKeys[line.key]);
  const bool word_before = at > 0 && is_word_character(text[at - 1]);
  const bool word_after = end < text.size() && is_word_character(text[end]);
  if (at == 0 && !word_after) return "";
  size_t first = at;
  while (first > 0 && is_word_character(text[first - 1])) first--;
  size_t last = end;
  while (last < text.size() && is_word_character(text[last])) last++;
  const std::string word = quoted_text(text.substr(first, last - first));
  const size_t comment = text.find(';');
  if (comment != std::string::npos && comment < at) return "its comment " + word;
  if (word_before || word_after) return "the word " + word;
  return "";
}

// What a flagged line did, as a note names it: it set another key than it
// seems to, set a value that is not what it says, was not read at all.
std::string flagged_line_effect(const JobLine& line) {
  switch (line.role) {
    case JobLineRole::kSetsValue:
      if (!misplaced_key_place(line).empty()) return std::string("sets ") + kJobKeys[line.key];
      return std::string("sets ") + kJobKeys[line.key] + " to " + stored_text_of(line);
    case JobLineRole::kNoKey:
      return "is not read";
    case JobLineRole::kOpensBlock:
      return "opens the data block";
    case JobLineRole::kClosesBlock:
      return "closes the data block";
    default:
      return "is not read as it seems";
  }
}

// The line that seems meant to set a key but did not: its word before "="
// holds the key in other letters (not read at all), or the key was found
// later in the line, in a comment or a word, and another key set instead.
std::string missed_key_clue(int line_number, const JobLine& line, int key) {
  if (line.role != JobLineRole::kNoKey && line.role != JobLineRole::kSetsValue) return "";
  if (line.role == JobLineRole::kSetsValue && line.key == key) return "";
  const std::string word = lower_case(word_before_equals(line.text));
  if (word.find(kJobKeys[key]) == std::string::npos) return "";
  const std::string where = "line " + std::to_string(line_number) + " ";
  if (line.role == JobLineRole::kNoKey) return where + quoted_text(line.text) + " is not read, keys are lower case";
  const std::string place = misplaced_key_place(line);
  if (place.empty()) return "";
  return where + "sets " + kJobKeys[line.key] + " from " + place;
}

}  // namespace

void note_job_line(JobReading& reading, int line_number, const JobLine& line, const std::vector<std::string>& flags) {
  if (line.role == JobLineRole::kSetsValue) reading.key_set[line.key] = true;
  if (line.role == JobLineRole::kOpensBlock) reading.block_opened = true;
  for (int key = 0; key < kJobKeyCount; key++) {
    if (reading.key_clue[key].empty()) reading.key_clue[key] = missed_key_clue(line_number, line, key);
  }
  if (flags.empty()) return;
  reading.flagged_lines++;
  if (reading.flagged.size() < static_cast<size_t>(JobReading::kNamedFlaggedLines)) {
    reading.flagged.push_back("line " + std::to_string(line_number) + " " + quoted_text(line.text) + " " +
                              flagged_line_effect(line));
  }
}

std::string job_value_text(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::vector<std::string> JobLineFlagger::flags_of(const JobLine& line) {
  Flags flags;
  if (line.role == JobLineRole::kCtrlZ) return flags;  // the end of the file, no line
  const bool marker_in_comment = line.text[0] == ';';
  switch (line.role) {
    case JobLineRole::kOpensBlock:
      if (!block_opened_ && marker_in_comment)
        flags.emplace_back("\"STARTOFDATA\" inside a comment opens the data block");
      block_opened_ = true;
      break;
    case JobLineRole::kNoKey:
      flag_no_key(line, flags);
      break;
    case JobLineRole::kSetsValue: {
      flag_key_place(line, flags);
      flag_tab_before_equals(line, flags);
      if (line.key == kShapeKey) {
        const std::string problem = read_shape_line(line.value_text).problem;
        if (!problem.empty()) flags.push_back("the job cannot run: " + problem);
      } else {
        flag_value_text(line, flags);
      }
      int& first = set_on_line_[line.key];
      if (first != 0) {
        flags.push_back(std::string(kJobKeys[line.key]) + " is given again (before on line " + std::to_string(first) +
                        "): the last one counts");
      }
      first = line_number_;
      break;
    }
    case JobLineRole::kClosesBlock:
      if (marker_in_comment) flags.emplace_back("\"ENDOFDATA\" inside a comment closes the data block");
      break;
    default:
      break;
  }
  const bool changes_reading = line.role == JobLineRole::kSetsValue || line.role == JobLineRole::kClosesBlock ||
                               (line.role == JobLineRole::kOpensBlock && !marker_in_comment);
  if (piece_ > 0 && changes_reading) {
    flags.push_back("the line is longer than " + std::to_string(kJobLinePiece) +
                    " characters: this part is read as a line of its own");
  }
  if (line.ends_line) {
    line_number_++;
    piece_ = 0;
  } else {
    piece_++;
  }
  return flags;
}
