// The pass schedule: the tool moves from the end of the stock towards the
// base of the ogive one axial step at a time; at every pass it is fed in as
// far as the finished ogive allows at the points of the tool that are tested,
// drawn over the preview, and one report row is written.
#pragma once

void run_pass_schedule();
