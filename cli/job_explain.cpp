#include "cli/job_explain.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/job_refusal.h"
#include "app/report_file.h"
#include "base/job_derived.h"
#include "base/records.h"
#include "job/job_reader.h"
#include "machining/pass_steps.h"
#include "platform/crt.h"

std::string stored_text(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

namespace {

std::string value_text_of(int key, double stored) {
  if (key == kToolTypeKey) return std::to_string(static_cast<int>(stored));
  return stored_text(static_cast<float>(stored));
}

// A text from the file between quotes, its control characters written as
// escapes so that every finding stays one plain line.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool is_word_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string trimmed(const char* text) {
  std::string s = text;
  char* buffer = s.data();
  return trim_line(buffer);
}

struct Explainer {
  int line_number = 1;  // the file's line that the next piece belongs to
  int piece = 0;        // which piece of it: 0 for its start
  bool block_opened = false;
  int set_on_line[kJobKeyCount] = {};  // the line that last set each key, 0 for none
  std::string label;                   // "line N" or "line N, from character C"

  void finding(const std::string& text) const { std::printf("%s: %s\n", label.c_str(), text.c_str()); }
  void flag(const std::string& text) const { finding("flag: " + text); }
};

// Where the key was found, when that is not where a key belongs.
void flag_key_place(const Explainer& explainer, const JobLine& line) {
  const std::string text = line.text;
  const std::string key = kJobKeys[line.key];
  const size_t at = line.key_at;
  const size_t end = at + key.size();
  const size_t comment = text.find(';');
  if (comment != std::string::npos && comment < at) {
    explainer.flag("\"" + key + "\" is found inside a comment, not at the start of the line");
    return;
  }
  const bool inside_word =
      (at > 0 && is_word_character(text[at - 1])) || (end < text.size() && is_word_character(text[end]));
  if (inside_word) {
    size_t first = at;
    while (first > 0 && is_word_character(text[first - 1])) first--;
    size_t last = end;
    while (last < text.size() && is_word_character(text[last])) last++;
    explainer.flag("\"" + key + "\" is found inside the word " + quoted(text.substr(first, last - first)));
    return;
  }
  if (at > 0) explainer.flag("\"" + key + "\" is not at the start of the line");
}

// toolt keeps the digits before any "." or exponent, modulo 65536 as a
// 16-bit signed number: a number written as 0.5, 1e3 or 65536 is stored
// as another. Flags that and returns where the number as written ends.
const char* flag_tool_type_number(const Explainer& explainer, const JobLine& line, const char* integer_end) {
  const char* const real_end = job_real_end(line.value_text);
  if (real_end == nullptr || real_end < integer_end) return integer_end;
  if (parse_job_real(line.value_text) != line.stored) {
    const char* start = line.value_text;
    while (*start == ' ' || *start == '\t') start++;
    explainer.flag("the number " + quoted(std::string(start, real_end)) + " is stored as " +
                   value_text_of(line.key, line.stored) +
                   ": toolt keeps the whole number before any \".\" or exponent, modulo 65536, "
                   "from -32768 to 32767");
  }
  return real_end;
}

// A value text that is not a number, or has more than a number.
void flag_value_text(const Explainer& explainer, const JobLine& line) {
  const std::string value = line.value_text == nullptr ? std::string() : trimmed(line.value_text);
  if (value.empty()) {
    explainer.flag("no value after the key: stored as 0");
    return;
  }
  const char* end = line.key == kToolTypeKey ? job_integer_end(line.value_text) : job_real_end(line.value_text);
  if (end == nullptr) {
    explainer.flag("the value " + quoted(value) + " is not a number: stored as 0");
    return;
  }
  if (line.key == kToolTypeKey) end = flag_tool_type_number(explainer, line, end);
  const std::string rest = trimmed(end);
  if (!rest.empty()) {
    explainer.flag("the value " + quoted(value) + " has " + quoted(rest) + " after the number, which is not read");
  }
}

void flag_set_again(Explainer& explainer, const JobLine& line) {
  int& first = explainer.set_on_line[line.key];
  if (first != 0) {
    explainer.flag(std::string(kJobKeys[line.key]) + " is given again (before on line " + std::to_string(first) +
                   "): the last one counts");
  }
  first = explainer.line_number;
}

void explain_line(const JobLine& line, void* context) {
  Explainer& explainer = *static_cast<Explainer*>(context);
  explainer.label = "line " + std::to_string(explainer.line_number);
  if (explainer.piece > 0) {
    explainer.label += ", from character " + std::to_string(explainer.piece * kJobLinePiece + 1);
  }
  const bool marker_in_comment = line.text[0] == ';';
  switch (line.role) {
    case JobLineRole::kCtrlZ:
      // Where the reading stopped, in whichever piece of the line.
      explainer.label = "line " + std::to_string(explainer.line_number);
      explainer.finding("Ctrl-Z ends the file here");
      return;
    case JobLineRole::kFreeText:
      explainer.finding("free text");
      break;
    case JobLineRole::kOpensBlock:
      explainer.finding(explainer.block_opened ? "skipped: the data block is already open" : "opens the data block");
      if (!explainer.block_opened && marker_in_comment) {
        explainer.flag("\"STARTOFDATA\" inside a comment opens the data block");
      }
      explainer.block_opened = true;
      break;
    case JobLineRole::kComment:
      explainer.finding("comment");
      break;
    case JobLineRole::kNoEquals:
      explainer.finding("skipped: no \"=\"");
      break;
    case JobLineRole::kNoKey:
      explainer.finding("skipped: no key");
      break;
    case JobLineRole::kSetsValue:
      explainer.finding("sets " + std::string(kJobKeys[line.key]) + " to " + value_text_of(line.key, line.stored));
      flag_key_place(explainer, line);
      flag_value_text(explainer, line);
      flag_set_again(explainer, line);
      break;
    case JobLineRole::kClosesBlock:
      explainer.finding("closes the data block");
      if (marker_in_comment) explainer.flag("\"ENDOFDATA\" inside a comment closes the data block");
      break;
    case JobLineRole::kAfterBlock:
      explainer.finding("after the data block: not read");
      break;
  }
  const bool changes_reading = line.role == JobLineRole::kSetsValue || line.role == JobLineRole::kClosesBlock ||
                               (line.role == JobLineRole::kOpensBlock && !marker_in_comment);
  if (explainer.piece > 0 && changes_reading) {
    explainer.flag("the line is longer than " + std::to_string(kJobLinePiece) +
                   " characters: this part is read as a line of its own");
  }
  if (line.ends_line) {
    explainer.line_number++;
    explainer.piece = 0;
  } else {
    explainer.piece++;
  }
}

void explain_values(const Explainer& explainer) {
  const JobParams& job = job_params;
  const float reals[kJobKeyCount] = {job.ds, 0, job.wt, job.dxd, job.ogdiam, job.oglength};
  for (int k = 0; k < kJobKeyCount; k++) {
    const bool set = explainer.set_on_line[k] != 0;
    std::string text = std::string(kJobKeys[k]) + " = ";
    text += k == kToolTypeKey ? std::to_string(job.toolt) : stored_text(reals[k]);
    if (!set) text += " (not set)";
    if (k == kToolTypeKey) text += job.toolt != 0 ? ": a flat tool" : ": a round-nosed tool";
    std::printf("%s\n", text.c_str());
  }
  for (int k = 0; k < kJobKeyCount; k++) {
    if (k == kToolTypeKey) continue;
    if (reals[k] == 0) std::printf("flag: %s is 0\n", kJobKeys[k]);
    if (reals[k] < 0) std::printf("flag: %s is negative\n", kJobKeys[k]);
  }
  if (job.ogdiam > job.ds) {
    std::printf("flag: the ogive (ogdiam %s) is wider than the stock (ds %s)\n", stored_text(job.ogdiam).c_str(),
                stored_text(job.ds).c_str());
  }
}

// Why the job file could not be opened: the system's reason, or that it
// is no regular file (a FIFO, a device), which the reader never opens.
std::string unopened_reason() {
  const int reason = errno;
  struct stat info;
  if (stat(kJobFileName, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
    return "not a regular file";
  }
  return std::strerror(reason);
}

}  // namespace

int explain_job_file() {
  TextStream* const stream = open_job_file();
  if (stream == nullptr) {
    std::printf("verdict: %s cannot be opened: %s\n", kJobFileName, unopened_reason().c_str());
    return 1;
  }
  Explainer explainer;
  read_job_lines(stream, explain_line, &explainer);
  crt_fclose(stream);
  if (!explainer.block_opened) std::printf("flag: no line opens the data block: no value is read\n");
  explain_values(explainer);
  const JobParams& job = job_params;
  if (job.ogdiam == 0) {
    std::printf("caliber: none, ogdiam is 0\n");
  } else {
    std::printf("caliber = %s\n", stored_text(ogive_caliber(job.oglength, job.ogdiam)).c_str());
  }
  // The verdict is about the job; a report that could not be created is
  // flagged beside it, and the run would fail all the same.
  const std::string obstacle = report_file_obstacle(kReportFileName);
  const char* const refusal = job_refusal_reason(job);
  if (refusal == nullptr) {
    std::printf("passes = %lld\n", static_cast<long long>(count_passes(job.dxd, job.oglength)));
  } else {
    std::printf("passes: none, the job is refused\n");
  }
  if (!obstacle.empty()) std::printf("flag: %s\n", obstacle.c_str());
  if (refusal != nullptr) {
    std::printf("verdict: refused: %s\n", refusal);
    return 1;
  }
  std::printf("verdict: the job runs\n");
  return obstacle.empty() ? 0 : 1;
}
