/*
 * Turns the text after "=" of a shape line into a shape, a single-precision value and a problem
 * text. read_shape_line splits off up to three words, looks the first up in kNoseShapes, and
 * checks the second as a number and then against the shape's limits. The reader, the flagger and
 * shape_line_refusal each parse the text afresh through it, so they agree on what is refused. No
 * state is kept between calls.
 */
#include "job/shape_line.h"

#include <cctype>
#include <cmath>

#include "job/job_line.h"
#include "job/job_line_flags.h"
#include "os/shown_text.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The words of the text, split at blanks.
std::string next_word(const std::string& text, size_t* at) {
  while (*at < text.size() && is_blank(text[*at])) ++*at;
  const size_t start = *at;
  while (*at < text.size() && !is_blank(text[*at])) ++*at;
  // At the end of the text start equals size(), so substr gives an empty word: that is how a
  // missing word shows.
  return text.substr(start, *at - start);
}

std::string lower_case(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

const NoseShapeInfo* shape_named(const std::string& name) {
  for (const NoseShapeInfo& info : kNoseShapes) {
    if (name == info.name) return &info;
  }
  return nullptr;
}

// Whether the stored value lies within the shape's limits. C may be the
// float nearest 2/3, which lies a hair above it.
bool within_limits(NoseShape shape, float v) {
  switch (shape) {
    case NoseShape::kSecant:
      return std::isfinite(v) && v > 0;  // the least radius needs the job's lengths
    case NoseShape::kParabolic:
      // A NaN fails these comparisons and so is refused.
      return v >= 0 && v <= 1;
    case NoseShape::kPower:
      return v > 0 && v <= 1;
    case NoseShape::kHaack:
      // The division is in single precision: 0.6666667 is stored as this same float and passes,
      // 0.666667 is refused.
      return v >= 0 && v <= 2.0f / 3;
    default:
      return true;
  }
}

std::string value_wanted(const NoseShapeInfo& info) {
  return std::string(info.name) + " takes one value, " + info.value_name + ", " + info.limits;
}

}  // namespace

std::string shape_names_list() {
  std::string list;
  for (int k = 0; k < kNoseShapeCount; k++) {
    const NoseShapeInfo& info = kNoseShapes[k];
    if (k > 0) list += k == kNoseShapeCount - 1 ? " and " : ", ";
    list += info.name;
    if (info.value_name != nullptr) list += std::string(" ") + info.value_name;
  }
  return list;
}

ShapeLine read_shape_line(const char* value_text) {
  ShapeLine line;
  line.read = value_text == nullptr ? std::string() : value_text;
  line.read = trim_line(line.read.data());
  size_t at = 0;
  const std::string name = next_word(line.read, &at);
  const std::string value = next_word(line.read, &at);
  const std::string more = next_word(line.read, &at);
  if (name.empty()) {
    line.problem = "no shape is named; the shapes are " + shape_names_list();
    return line;
  }
  const NoseShapeInfo* const info = shape_named(lower_case(name));
  if (info == nullptr) {
    line.problem = quoted_text(name) + " is no shape; the shapes are " + shape_names_list();
    return line;
  }
  // Set before the value is checked, so a refused line can carry a shape: callers must test
  // problem first.
  line.shape = info->shape;
  if (info->value_name == nullptr) {
    // A third word needs no test here, since it cannot exist without a second.
    if (!value.empty()) line.problem = std::string(info->name) + " takes no value";
    line.value = info->shape == NoseShape::kLvHaack ? kLvHaackC : 0.0f;
    return line;
  }
  if (value.empty()) {
    line.problem = "no value: " + value_wanted(*info);
    return line;
  }
  const char* const end = job_real_end(value.c_str());
  // The number must fill the whole word: "power 0.5x" is refused.
  if (end == nullptr || *end != '\0') {
    line.problem = "the value " + quoted_text(value) + " is not a number: " + value_wanted(*info);
    return line;
  }
  if (!more.empty()) {
    line.problem = "more than one value: " + value_wanted(*info);
    return line;
  }
  line.value = static_cast<float>(parse_job_real(value.c_str()));
  // The limits are tested on the rounded value: "power 1.00000001" is stored as 1 and passes.
  if (!within_limits(info->shape, line.value)) {
    // The secant's own least radius needs the job's lengths (the refusal
    // rules); here it is only told from no radius at all.
    const std::string allowed =
        info->shape == NoseShape::kSecant ? "a positive radius within single precision" : info->limits;
    line.problem = std::string(info->value_name) + " = " + job_value_text(line.value) + " is not " + allowed;
  }
  return line;
}

// note_reading stores this result for each shape line, so a later readable one clears an earlier
// refusal.
std::string shape_line_refusal(const char* value_text) {
  const ShapeLine line = read_shape_line(value_text);
  if (line.problem.empty()) return std::string();
  return "shape = " + escape_controls(line.read) + ": " + line.problem;
}
