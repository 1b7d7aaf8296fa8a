// The tool of one pass over the preview, as the pass schedule hands it on:
// the driver passes draw_pass_tool to run_pass_schedule.
#pragma once

#include "machining/pass_schedule.h"

// Draws the tool's outline in the tool colour: the flat tool's rectangle
// (unless it is not shown) or the round nose's circle.
void draw_pass_tool(const PassTool& tool);

// The tool of a pass where the screen is shown nowhere: nothing, so that a
// headless run of a long job spends no time on figures no one sees.
void leave_pass_tool_undrawn(const PassTool& tool);
