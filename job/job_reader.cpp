#include "job/job_reader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/records.h"
#include "console/beep.h"
#include "job/job_file_name.h"
#include "job/job_line_flags.h"
#include "job/shape_line.h"
#include "os/exit_guard.h"
#include "platform/crt.h"

namespace {

// "dxd = 0.05 ; feeds" sets ds: the comment holds "ds", and ds is tested
// first. -1 when no key occurs.
int find_key(const char* line, size_t* at) {
  for (int k = 0; k < kAllJobKeyCount; k++) {
    if (const char* found = std::strstr(line, kJobKeys[k])) {
      *at = static_cast<size_t>(found - line);
      return k;
    }
  }
  return -1;
}

// The value text of a key line: the second token when the line is cut first
// at "=", tab or ";" and then at tab or ";" only. Null when there is none.
char* value_token(char* line) {
  char* saved = nullptr;
  if (strtok_r(line, "=\t;", &saved) == nullptr) return nullptr;
  return strtok_r(nullptr, "\t;", &saved);
}

// The field of each key but toolt, in the order of kJobKeys.
float* real_field(int key) {
  float* const fields[kJobKeyCount] = {
      &job_params.ds, nullptr, &job_params.wt, &job_params.dxd, &job_params.ogdiam, &job_params.oglength};
  return fields[key];
}

// Stores the value in the key's field and gives it back as stored.
double store_value(int key, const char* value) {
  if (key == kShapeKey) {
    // A line that does not read as a shape refuses the job (the reading
    // notes why); what it leaves stored is never used.
    const ShapeLine shape = read_shape_line(value);
    job_params.shape = shape.problem.empty() ? shape.shape : NoseShape::kTangent;
    job_params.shape_value = shape.problem.empty() ? shape.value : 0.0f;
    return job_params.shape_value;
  }
  if (key == kToolTypeKey) {
    job_params.toolt = value ? parse_job_integer(value) : 0;
    return job_params.toolt;
  }
  const float v = value ? static_cast<float>(parse_job_real(value)) : 0.0f;
  *real_field(key) = v;
  return v;
}

void tell(JobLineWatcher watcher, void* context, JobLineRole role, const char* text, bool ends_line) {
  if (watcher != nullptr) watcher(JobLine{role, text, ends_line, -1, 0, nullptr, 0}, context);
}

}  // namespace

TextStream* open_job_file() {
  std::string ambiguity;
  const std::string name = locate_job_file(&ambiguity);
  if (!ambiguity.empty()) {
    errno = ENOENT;  // none of them is taken; the reason names them
    return nullptr;
  }
  return crt_fopen(name.c_str(), "rt");
}

void read_job_lines(TextStream* stream, JobLineWatcher watcher, void* context, bool read_past_block) {
  char line[kJobLinePiece + 2];
  char shown[kJobLinePiece + 2];  // the trimmed line as a watcher sees it, before the value is cut out
  bool in_data = false;
  bool after_block = false;
  while (crt_fgets(line, kJobLinePiece + 1, stream) != nullptr) {
    const size_t length = std::strlen(line);
    const bool ends_line = length > 0 && line[length - 1] == '\n';
    trim_line(line);
    if (watcher != nullptr) std::memcpy(shown, line, std::strlen(line) + 1);
    if (after_block) {
      tell(watcher, context, JobLineRole::kAfterBlock, shown, ends_line);
      continue;
    }
    if (std::strstr(line, "STARTOFDATA") != nullptr) {
      in_data = true;
      tell(watcher, context, JobLineRole::kOpensBlock, shown, ends_line);
      continue;
    }
    if (!in_data) {
      tell(watcher, context, JobLineRole::kFreeText, shown, ends_line);
      continue;
    }
    if (std::strstr(line, "ENDOFDATA") != nullptr) {
      tell(watcher, context, JobLineRole::kClosesBlock, shown, ends_line);
      if (watcher == nullptr || !read_past_block) break;
      after_block = true;
      continue;
    }
    if (line[0] == '\0' || line[0] == ';') {
      tell(watcher, context, JobLineRole::kComment, shown, ends_line);
      continue;
    }
    if (std::strchr(line, '=') == nullptr) {
      tell(watcher, context, JobLineRole::kNoEquals, shown, ends_line);
      continue;
    }
    size_t key_at = 0;
    const int key = find_key(line, &key_at);
    if (key < 0) {
      tell(watcher, context, JobLineRole::kNoKey, shown, ends_line);
      continue;
    }
    const char* const value = value_token(line);
    const double stored = store_value(key, value);
    if (watcher != nullptr) {
      watcher(JobLine{JobLineRole::kSetsValue, shown, ends_line, key, key_at, value, stored}, context);
    }
  }
  if (crt_stopped_at_ctrl_z(stream)) tell(watcher, context, JobLineRole::kCtrlZ, "", false);
}

namespace {

// What a run keeps of the flags: which keys were set and how many lines
// have a flag; then the caller's own watcher, if it has one.
struct RunReading {
  JobLineFlagger flagger;
  JobLineWatcher watcher;
  void* context;
};

void note_reading(const JobLine& line, void* context) {
  RunReading& reading = *static_cast<RunReading*>(context);
  const int line_number = reading.flagger.line_number();
  note_job_line(job_reading, line_number, line, reading.flagger.flags_of(line));
  if (line.role == JobLineRole::kSetsValue && line.key == kShapeKey) {
    job_reading.shape_problem = shape_line_refusal(line.value_text);
  }
  if (reading.watcher != nullptr) reading.watcher(line, reading.context);
}

}  // namespace

const char* job_file_unopened_reason(int error) {
  static std::string reason;
  std::string ambiguity;
  const std::string name = locate_job_file(&ambiguity);
  if (!ambiguity.empty()) {
    reason = "several names differ from it only in case, and none is meant more than another: " + ambiguity;
    return reason.c_str();
  }
  struct stat info;
  if (stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
    return "not a regular file";
  }
  return std::strerror(error);
}

bool reread_job_file(std::string* why) {
  TextStream* const stream = open_job_file();
  if (stream == nullptr) {
    const int error = errno;
    std::string message(kJobFileOpenFailure);
    message.replace(message.find("%s\n"), 3, job_file_shown(locate_job_file()));
    *why = message + ": " + job_file_unopened_reason(error);
    return false;
  }
  const JobParams kept = job_params;
  job_params = JobParams{};
  job_params.stock_radius = kept.stock_radius;  // the view's until it is set up again
  job_reading = JobReading{};
  RunReading reading{JobLineFlagger{}, nullptr, nullptr};
  read_job_lines(stream, note_reading, &reading, false);
  crt_fclose(stream);
  return true;
}

int read_job_file(JobLineWatcher watcher, void* context) {
  io_stream = open_job_file();
  if (io_stream == nullptr) {
    const int error = errno;
    const std::string shown = job_file_shown(locate_job_file());
    crt_printf(kJobFileOpenFailure, shown.c_str());
    // The line above is all a run has always said; the cause (a file that
    // is missing, unreadable, or fine but beyond the limit of open files)
    // goes beside it.
    std::fprintf(stderr, "ogive: %s: %s\n", shown.c_str(), job_file_unopened_reason(error));
    failure_beep();
    return 1;
  }
  job_reading = JobReading{};
  RunReading reading{JobLineFlagger{}, watcher, context};
  read_job_lines(io_stream, note_reading, &reading, false);
  // A request to end the run (Ctrl-C, SIGTERM) stops the reading at once,
  // however long the file: the run ends before anything is created.
  const bool interrupted = crt_ferror(io_stream) && exit_requested();
  crt_fclose(io_stream);
  io_stream = nullptr;
  return interrupted ? kJobReadInterrupted : 0;
}
