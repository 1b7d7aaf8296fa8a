// The report row formatter alone, and proof that it allocates nothing:
// through the general format, and as the report writes its rows.
#include <benchmark/benchmark.h>

#include "base/records.h"
#include "bench/alloc_counter.h"
#include "machining/schedule_report.h"
#include "platform/crt.h"

namespace {

// Rows like those of a long job: c climbs, d and doc vary in their digits.
void BM_FormatReportRow(benchmark::State& state) {
  char row[64];
  int i = 0;
  double c = 0;
  const long before = allocations_so_far();
  for (auto _ : state) {
    const double d = 0.75 * c;
    const double doc = 0.5 - 0.375 * c;
    benchmark::DoNotOptimize(
        crt_snprintf(row, sizeof row, "%4d   %5.3f   %5.3f   %5.3f\n", static_cast<short>(i), c, d, doc));
    benchmark::ClobberMemory();
    c += 1e-6;
    i++;
  }
  const long allocated = allocations_so_far() - before;
  state.SetItemsProcessed(state.iterations());
  state.counters["allocations"] = static_cast<double>(allocated);
  if (allocated != 0) state.SkipWithError("formatting a row allocated memory");
}
BENCHMARK(BM_FormatReportRow);

// write_report_row itself, field by field into a stream to /dev/null: the
// formatting, the CR LF translation and the 512-byte blocks, without a disk.
void BM_WriteReportRow(benchmark::State& state) {
  io_stream = crt_fopen("/dev/null", "wt");
  int16_t i = 0;
  double c = 0;
  ReportRows rows;
  const long before = allocations_so_far();
  for (auto _ : state) {
    write_report_row({i, c, 0.75 * c, 0.5 - 0.375 * c}, rows);
    c += 1e-6;
    i = static_cast<int16_t>(i + 1);
  }
  const long allocated = allocations_so_far() - before;
  crt_fclose(io_stream);
  io_stream = nullptr;
  state.SetItemsProcessed(state.iterations());
  state.counters["allocations"] = static_cast<double>(allocated);
  if (allocated != 0) state.SkipWithError("writing a row allocated memory");
}
BENCHMARK(BM_WriteReportRow);

}  // namespace
