#include "machining/pass_schedule.h"

#include "base/job_derived.h"
#include "base/records.h"
#include "machining/ogive_profile.h"
#include "machining/pass_steps.h"
#include "machining/tool_height.h"

namespace {

// One pass as it is shown and written.
struct PassOutcome {
  PassTool tool;
  double c = 0, d = 0, doc = 0;
};

// Passes worked out before the first of them is shown and written.
constexpr int kPassesAhead = 32;

}  // namespace

// Working out a pass has no effect but its values, except where a square
// root meets a negative number and reports it. Where the radius never
// falls none does (its argument is least at the tip, and not negative
// there), nor for a shape other than the tangent ogive (roots_quiet), so a few passes are worked out ahead of showing
// their tools and writing their rows: the arithmetic of one pass waits on long chains of extended-precision steps, and
// passes worked out back to back overlap their waits. Elsewhere every pass is shown and written before the next is
// worked out, so that every report of a negative root comes where it did.
void run_pass_schedule(const PassToolSink& tools, const PassRowSink& rows) {
  const JobParams& job = job_params;
  const float rs = job.stock_radius;
  const float h = half_tool_width(job.wt);
  const OgiveArc arc = ogive_arc();
  const NoseSamples samples = nose_samples(h);
  const int ahead = arc.roots_quiet ? kPassesAhead : 1;
  PassOutcome outcomes[kPassesAhead];
  float x = 0;
  int16_t i = 1;
  bool more = pass_within_ogive(x, job.oglength);
  while (more) {
    int worked_out = 0;
    for (; worked_out < ahead && more; ++worked_out) {
      const float xr = tool_point_x(x, job.wt);
      const float xm = tool_point_x(x, h);
      PassOutcome& pass = outcomes[worked_out];
      PassTool& tool = pass.tool;
      tool = PassTool{};
      tool.pass = i;
      float doc;
      if (job.toolt != 0) {
        const float m = flat_tool_height(arc, x, xr, xm);
        tool.flat = true;
        tool.shown = m < rs;
        if (tool.shown) {
          tool.left = x;
          tool.top = -m;
          tool.right = xr;
          tool.bottom = static_cast<double>(-(static_cast<long double>(m) + rs));
        }
        doc = flat_tool_doc(rs, m);
      } else {
        const float m = round_tool_height(arc, xm, samples);
        tool.shown = true;
        tool.centre_x = xm;
        tool.centre_y = -m;
        tool.radius = h;
        doc = round_tool_doc(rs, m, h);
      }
      pass.c = -static_cast<double>(x);
      pass.d = cut_diameter(rs, doc);
      pass.doc = static_cast<double>(doc);
      x = next_pass_x(x, job.dxd);
      i = static_cast<int16_t>(i + 1);
      more = pass_within_ogive(x, job.oglength);
    }
    for (int k = 0; k < worked_out; ++k) {
      const PassOutcome& pass = outcomes[k];
      if (tools.show != nullptr) tools.show(tools.context, pass.tool);
      if (rows.take != nullptr) rows.take(rows.context, PassRow{pass.tool.pass, pass.c, pass.d, pass.doc});
    }
  }
}

void run_pass_schedule(const PassToolSink& tools) {
  ReportRows report_rows;
  const PassRowSink report = {
      [](void* context, const PassRow& row) { write_report_row(row, *static_cast<ReportRows*>(context)); },
      &report_rows};
  run_pass_schedule(tools, report);
}
