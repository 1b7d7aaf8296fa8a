#include "machining/schedule_report.h"

#include <cstring>

#include "base/records.h"
#include "platform/crt.h"

void write_report_header() {
  const JobParams& job = job_params;
  crt_fprintf(io_stream, "stock diameter = %.3f\n", static_cast<double>(job.ds));
  if (job.toolt != 0) {
    crt_fprintf(io_stream, "tool width = %.3f\n", static_cast<double>(job.wt));
  } else {
    crt_fprintf(io_stream, "tool diameter = %.3f\n", static_cast<double>(job.wt));
  }
  crt_fprintf(io_stream, "axial cutting increment = %.3f\n", static_cast<double>(job.dxd));
  crt_fprintf(io_stream, "ogive diameter = %.3f\n", static_cast<double>(job.ogdiam));
  crt_fprintf(io_stream, "ogive length = %.3f\n", static_cast<double>(job.oglength));
  crt_fprintf(io_stream, "ogive caliber = %.3f\n", static_cast<double>(job.ogive_caliber));
  // A job without a shape line, or naming the tangent ogive, writes the
  // report as it always has; every other shape is named, with its value.
  const NoseShapeInfo& shape = nose_shape_info(job.shape);
  if (job.shape != NoseShape::kTangent && shape.value_name != nullptr) {
    crt_fprintf(io_stream, "ogive shape = %s %.3f\n", shape.name, static_cast<double>(job.shape_value));
  } else if (job.shape != NoseShape::kTangent) {
    crt_fprintf(io_stream, "ogive shape = %s\n", shape.name);
  }
  crt_fprintf(io_stream, "\nstart with left side of tool against end of stock\n\n");
  crt_fprintf(io_stream, "c=compound rest setting (axial feed)\n");
  crt_fprintf(io_stream, "d=diameter of resulting cut\n");
  crt_fprintf(io_stream, "doc=depth of cut\n\n");
  crt_fprintf(io_stream, "   i       c       d     doc\n\n");
}

namespace {

// The pass number and c, d and doc of the row written last: the pass number
// counts up, and a long job's values move by a hair from row to row, so a
// column's text stays the same for hundreds of rows.
CrtIntFieldMemory pass_memory;
CrtFieldMemory column_memory[3];

}  // namespace

// The row is "%4d   %5.3f   %5.3f   %5.3f\n". A fine job writes a million
// of them, so the row is put together field by field, as that format would
// put it, instead of the format being read again for every row; the pass
// number and each column remember their last text (platform/crt.h).
size_t format_report_row(char* row, int16_t i, double c, double d, double doc) {
  size_t n = crt_format_int_column(row, kReportFieldRoom, i, 4, pass_memory);
  const double values[3] = {c, d, doc};
  for (int column = 0; column < 3; ++column) {
    std::memcpy(row + n, "   ", 3);
    n += 3;
    n += crt_format_fixed_column(row + n, kReportFieldRoom, values[column], 5, 3, column_memory[column]);
  }
  row[n++] = '\n';
  row[n] = 0;
  return n;
}

// The row goes to the stream as one line of known length.
void write_report_row(int16_t i, double c, double d, double doc) {
  char row[kReportRowRoom];
  const size_t n = format_report_row(row, i, c, d, doc);
  crt_fput_line(row, n - 1, io_stream);
}
