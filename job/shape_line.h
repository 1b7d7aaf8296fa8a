// The `shape = NAME [VALUE]` line of a job file: the name of a nose shape
// (base/nose_shape.h), in any case, and the one value the shape takes, if
// it takes one, as the text after "=" that the reader cuts out (a ";" or a
// tab ends it). The limits that need only the value are checked here; the
// secant's least radius, which needs the ogive's length and diameter, by
// the refusal rules (app/job_refusal.h).
#pragma once

#include <string>

#include "base/nose_shape.h"

struct ShapeLine {
  NoseShape shape = NoseShape::kTangent;
  float value = 0;      // as stored: single precision; vonkarman 0, lvhaack 1/3
  std::string read;     // the text after "=", trimmed: what the messages name
  std::string problem;  // why the line is refused, empty when it reads as a shape
};

ShapeLine read_shape_line(const char* value_text);

// Why the line refuses the job, as the refusal says it: "shape = TEXT: "
// and the problem (controls in the text escaped); empty when it reads.
std::string shape_line_refusal(const char* value_text);

// "tangent, secant rho, conical, ..., vonkarman and lvhaack": the shapes and
// their values as a line writes them.
std::string shape_names_list();
