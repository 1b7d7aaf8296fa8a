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
// written, with the context it was given; no procedure: the tools go
// nowhere.
struct PassToolSink {
  void (*show)(void* context, const PassTool& tool) = nullptr;
  void* context = nullptr;
};

// Receives the row of every pass, in order, each after its tool, with the
// context it was given; no procedure: the rows go nowhere.
struct PassRowSink {
  void (*take)(void* context, const PassRow& row) = nullptr;
  void* context = nullptr;
};

// The schedule of the job in job_params, its tools and rows to the sinks.
void run_pass_schedule(const PassToolSink& tools, const PassRowSink& rows);
// The same with the rows written to io_stream as the report's.
void run_pass_schedule(const PassToolSink& tools);
