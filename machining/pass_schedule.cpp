#include "machining/pass_schedule.h"

#include "base/job_derived.h"
#include "base/records.h"
#include "machining/ogive_profile.h"
#include "machining/pass_steps.h"
#include "machining/tool_height.h"

void run_pass_schedule(PassToolSink show_tool, PassRowSink write_row) {
  const JobParams& job = job_params;
  const float rs = job.stock_radius;
  const float h = half_tool_width(job.wt);
  const OgiveArc arc = ogive_arc();
  const NoseSamples samples = nose_samples(h);
  float x = 0;
  int16_t i = 1;
  while (pass_within_ogive(x, job.oglength)) {
    const float xr = tool_point_x(x, job.wt);
    const float xm = tool_point_x(x, h);
    PassTool tool;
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
    show_tool(tool);
    const double c = -static_cast<double>(x);
    const double d = cut_diameter(rs, doc);
    write_row(i, c, d, static_cast<double>(doc));
    x = next_pass_x(x, job.dxd);
    i = static_cast<int16_t>(i + 1);
  }
}
