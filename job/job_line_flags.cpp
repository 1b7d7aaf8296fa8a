#include "job/job_line_flags.h"

#include <cctype>
#include <charconv>
#include <cstring>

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

}  // namespace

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
