// The tool of one pass over the preview, as the pass schedule hands it on:
// the driver passes kScreenTools (draw_pass_tool) to run_pass_schedule.
#pragma once

#include "machining/pass_schedule.h"

// Draws the tool's outline in the tool colour: the flat tool's rectangle
// (unless it is not shown) or the round nose's circle.
void draw_pass_tool(const PassTool& tool);

// The screen's tool sink: draw_pass_tool for every pass.
inline constexpr PassToolSink kScreenTools = {[](void*, const PassTool& tool) { draw_pass_tool(tool); }, nullptr};
