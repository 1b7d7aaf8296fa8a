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

// The row is "%4d   %5.3f   %5.3f   %5.3f". A fine job writes a million
// of them, so the row is put together field by field, as that format would
// put it, instead of the format being read again for every row; the pass
// number and each column remember their last text (platform/crt.h).
void format_report_row(const PassRow& row, ReportColumns& columns, ReportRowText& text) {
  char* out = text.text;
  const auto field = [&](int k, size_t start, size_t length) {
    size_t pad = 0;
    while (pad < length && out[start + pad] == ' ') ++pad;
    text.fields[k] = {start + pad, length - pad};
  };
  size_t n = crt_format_int_column(out, kReportFieldRoom, row.pass, 4, columns.pass);
  field(0, 0, n);
  const double values[3] = {row.c, row.d, row.doc};
  for (int column = 0; column < 3; ++column) {
    std::memcpy(out + n, "   ", 3);
    n += 3;
    const size_t length =
        crt_format_fixed_column(out + n, kReportFieldRoom, values[column], 5, 3, columns.values[column]);
    field(column + 1, n, length);
    n += length;
  }
  out[n] = 0;
  text.length = n;
}

namespace {

bool keeps_text(double value, const CrtFieldMemory& memory) {
  return value >= memory.least && value <= memory.greatest && memory.width == 5 && memory.precision == 3;
}

// The pass number differs from the last one in its last digit alone: the
// same sign and the same tens (as crt_format_int_column tells).
bool only_last_digit_changes(long value, const CrtIntFieldMemory& memory) {
  return memory.width == 4 && memory.length > 0 && (value < 0) == (memory.last < 0) && value / 10 == memory.last / 10;
}

}  // namespace

void write_report_row(const PassRow& row, ReportRows& rows) {
  ReportColumns& columns = rows.columns;
  ReportRowText& kept = rows.kept;
  if (rows.kept_valid && only_last_digit_changes(row.pass, columns.pass) && keeps_text(row.c, columns.values[0]) &&
      keeps_text(row.d, columns.values[1]) && keeps_text(row.doc, columns.values[2])) {
    const long digit = row.pass % 10;
    const char last = static_cast<char>('0' + (digit < 0 ? -digit : digit));
    columns.pass.last = row.pass;
    columns.pass.text[columns.pass.length - 1] = last;
    kept.text[kept.fields[0].start + kept.fields[0].length - 1] = last;
  } else {
    format_report_row(row, columns, kept);
    rows.kept_valid = true;
  }
  crt_fput_line(kept.text, kept.length, io_stream);
}
