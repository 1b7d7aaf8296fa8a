// The pass schedule: the tool moves from the end of the stock towards the
// base of the ogive one axial step at a time; at every pass it is fed in as
// far as the finished ogive allows at the points of the tool that are tested,
// handed to whoever shows it, and one report row is written.
//
// The schedule computes and writes the report; it draws nothing. The driver
// passes the procedure that shows each tool (view/pass_tool.h draws it over
// the preview), so the schedule runs and is tested without a screen. The
// rows go to OGIVE.OUT unless the caller passes another procedure for them
// (the shop sheet prints them).
#pragma once

#include <cstdint>

#include "machining/schedule_report.h"

// Where the tool stands at one pass, in window units (x along the axis, y
// upward from it): the tools stand below the centre line.
struct PassTool {
  int16_t pass = 0;    // the pass number of the report row that follows
  bool flat = false;   // the flat tool: a rectangle; otherwise the round nose: a circle
  bool shown = false;  // false for a flat tool whose edge stands at or above the stock surface
  // The flat tool's outline, hanging one stock radius deep from its edge:
  // the corners (left, top) and (right, bottom).
  double left = 0, top = 0, right = 0, bottom = 0;
  // The round nose: its centre and radius.
  double centre_x = 0, centre_y = 0, radius = 0;
};

// Receives the tool of every pass, in order, each before its report row is
// written.
using PassToolSink = void (*)(const PassTool& tool);

// Receives the row of every pass, in order, each after its tool: the pass
// number and the figures c, d and doc as the report prints them.
using PassRowSink = void (*)(int16_t i, double c, double d, double doc);

// The schedule of the job in job_params; by default the rows are written to
// io_stream.
void run_pass_schedule(PassToolSink show_tool, PassRowSink write_row = write_report_row);
