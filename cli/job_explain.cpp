#include "cli/job_explain.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/job_refusal.h"
#include "app/report_file.h"
#include "app/run_notes.h"
#include "base/job_derived.h"
#include "base/records.h"
#include "job/job_file_name.h"
#include "job/job_line_flags.h"
#include "job/job_reader.h"
#include "job/shape_line.h"
#include "machining/ogive_profile.h"
#include "machining/pass_steps.h"
#include "platform/crt.h"

namespace {

// Values other than the tool type go through float, as in explain_values, so a value reads alike
// in both listings.
std::string value_text_of(int key, double stored) {
  if (key == kToolTypeKey) return std::to_string(static_cast<int>(stored));
  return job_value_text(static_cast<float>(stored));
}

// The shape in words, with its value: "a secant ogive of radius 130",
// "a parabola with K = 0.75", "von Kármán (haack 0)".
std::string shape_in_words(NoseShape shape, float value) {
  const NoseShapeInfo& info = nose_shape_info(shape);
  const std::string words = info.words;
  switch (shape) {
    case NoseShape::kTangent:
      return "a tangent ogive";
    case NoseShape::kSecant:
      return "a secant ogive of radius " + job_value_text(value);
    case NoseShape::kVonKarman:
      return words + " (haack 0)";
    case NoseShape::kLvHaack:
      return words + " (haack 1/3)";
    default:
      break;
  }
  if (info.value_name == nullptr) return std::string(words == "ellipse" ? "an " : "a ").append(words);
  return "a " + words + " with " + info.value_name + " = " + job_value_text(value);
}

std::string shape_finding(const JobLine& line) {
  const ShapeLine shape = read_shape_line(line.value_text);
  if (!shape.problem.empty()) return "names no shape that can run";
  return "sets the shape to " + shape_in_words(shape.shape, shape.value);
}

// The largest radius of a secant ogive from the tip to the base: the top of
// its circle where that lies over the nose, else the base.
double secant_largest_radius(const JobParams& job) {
  const OgiveArc arc = ogive_arc(job);
  const double top = arc.value + arc.centre_from_axis;
  if (arc.centre_along > 0 && arc.centre_along < arc.length) return top;
  return arc.base_radius;
}

struct Explainer {
  JobLineFlagger flagger;  // the flags, and where each line stands in the file
  JobReading reading;      // what a run's reading notes, for the verdict
  std::string label;       // "line N" or "line N, from character C"
  // Why the last shape line refuses the job, as a run's reading notes it.
  std::string shape_problem;

  void finding(const std::string& text) const { std::printf("%s: %s\n", label.c_str(), text.c_str()); }
  void flag(const std::string& text) const { finding("flag: " + text); }
};

void explain_line(const JobLine& line, void* context) {
  Explainer& explainer = *static_cast<Explainer*>(context);
  explainer.label = "line " + std::to_string(explainer.flagger.line_number());
  if (explainer.flagger.piece() > 0) {
    explainer.label += ", from character " + std::to_string(explainer.flagger.piece() * kJobLinePiece + 1);
  }
  switch (line.role) {
    case JobLineRole::kCtrlZ:
      // Where the reading stopped, in whichever piece of the line.
      explainer.label = "line " + std::to_string(explainer.flagger.line_number());
      explainer.finding("Ctrl-Z ends the file here");
      return;
    case JobLineRole::kFreeText:
      explainer.finding("free text");
      break;
    case JobLineRole::kOpensBlock:
      explainer.finding(explainer.flagger.block_opened() ? "skipped: the data block is already open"
                                                         : "opens the data block");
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
      if (line.key == kShapeKey) {
        explainer.finding(shape_finding(line));
        explainer.shape_problem = shape_line_refusal(line.value_text);
      } else {
        explainer.finding("sets " + std::string(kJobKeys[line.key]) + " to " + value_text_of(line.key, line.stored));
      }
      break;
    case JobLineRole::kClosesBlock:
      explainer.finding("closes the data block");
      break;
    case JobLineRole::kAfterBlock:
      explainer.finding("after the data block: not read");
      break;
  }
  const int line_number = explainer.flagger.line_number();
  const std::vector<std::string> flags = explainer.flagger.flags_of(line);
  note_job_line(explainer.reading, line_number, line, flags);
  for (const std::string& flag : flags) explainer.flag(flag);
}

// The shape as a line writes it: "secant 130", "conical".
std::string shape_as_written(const JobParams& job) {
  const NoseShapeInfo& info = nose_shape_info(job.shape);
  if (info.value_name == nullptr) return info.name;
  return std::string(info.name) + " " + job_value_text(job.shape_value);
}

void explain_values(const Explainer& explainer) {
  const JobParams& job = job_params;
  const float reals[kJobKeyCount] = {job.ds, 0, job.wt, job.dxd, job.ogdiam, job.oglength};
  for (int k = 0; k < kJobKeyCount; k++) {
    const bool set = explainer.flagger.set_on_line(k) != 0;
    std::string text = std::string(kJobKeys[k]) + " = ";
    text += k == kToolTypeKey ? std::to_string(job.toolt) : job_value_text(reals[k]);
    if (!set) text += " (not set)";
    if (k == kToolTypeKey) text += job.toolt != 0 ? ": a flat tool" : ": a round-nosed tool";
    std::printf("%s\n", text.c_str());
  }
  for (int k = 0; k < kJobKeyCount; k++) {
    if (k == kToolTypeKey) continue;
    if (reals[k] == 0) std::printf("flag: %s is 0\n", kJobKeys[k]);
    if (reals[k] < 0) std::printf("flag: %s is negative\n", kJobKeys[k]);
  }
  if (explainer.flagger.set_on_line(kShapeKey) != 0) {
    std::printf("shape = %s: %s\n", shape_as_written(job).c_str(), shape_in_words(job.shape, job.shape_value).c_str());
  }
  if (job.ogdiam > job.ds) {
    std::printf("flag: the ogive (ogdiam %s) is wider than the stock (ds %s)\n", job_value_text(job.ogdiam).c_str(),
                job_value_text(job.ds).c_str());
  }
  // A secant that bulges past its base radius may pass the stock's although
  // its base does not: the tool then stands above the stock surface there,
  // as over a wider ogive.
  if (job.shape == NoseShape::kSecant && job.ogdiam <= job.ds &&
      job.shape_value >= secant_least_radius(job.ogdiam, job.oglength) && job.oglength > 0) {
    const double largest = secant_largest_radius(job);
    if (2 * largest > job.ds) {
      std::printf("flag: the secant ogive bulges to a diameter of %s, wider than the stock (ds %s)\n",
                  job_value_text(static_cast<float>(2 * largest)).c_str(), job_value_text(job.ds).c_str());
    }
  }
}

}  // namespace

int explain_job_file() {
  TextStream* const stream = open_job_file();
  const int error = errno;
  const std::string name = locate_job_file();
  if (stream == nullptr) {
    std::printf("verdict: %s cannot be opened: %s\n", job_file_shown(name).c_str(), job_file_unopened_reason(error));
    return 1;
  }
  if (name != kJobFileName)
    std::printf("file: %s, the one name that differs from %s only in case\n", name.c_str(), kJobFileName);
  Explainer explainer;
  read_job_lines(stream, explain_line, &explainer);
  crt_fclose(stream);
  if (!explainer.flagger.block_opened()) std::printf("flag: no line opens the data block: no value is read\n");
  explain_values(explainer);
  const JobParams& job = job_params;
  if (job.ogdiam == 0) {
    std::printf("caliber: none, ogdiam is 0\n");
  } else {
    std::printf("caliber = %s\n", job_value_text(ogive_caliber(job.oglength, job.ogdiam)).c_str());
  }
  // The verdict is about the job; a report that could not be created is
  // flagged beside it, and named in the verdict too: the run would fail.
  const std::string obstacle = report_file_obstacle(kReportFileName, name.c_str());
  explainer.reading.shape_problem = explainer.shape_problem;
  const char* const refusal = job_refusal_reason(job, &explainer.reading);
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
  if (!obstacle.empty()) {
    std::printf("verdict: the job runs, but the run fails: %s cannot be written\n", kReportFileName);
    return 1;
  }
  const std::string no_pass = no_pass_note(job);
  if (!no_pass.empty()) {
    std::printf("verdict: the job runs, but %s\n", no_pass.substr(std::string("the job ").size()).c_str());
    return 0;
  }
  std::printf("verdict: the job runs\n");
  return 0;
}
