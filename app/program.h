// The driver: start-up, the redraw and event loops, and the ways out.
#pragma once

// Runs one job from "OGIVE.DAT" in the current directory. Returns the exit
// status: 0 after the exit path, 1 when the job file cannot be opened, the job
// cannot be computed, or the report cannot be created or written.
int run_ogive();

// The steps of run_ogive that the benchmarks time on their own.

// One picture and one copy of the pass table: the scene, the report header,
// the passes (drawn and written), then the menu. The start and every
// "Redraw" run it.
void redraw();
