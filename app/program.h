// The driver: start-up, the redraw and event loops, and the ways out.
#pragma once

#include "job/job_reader.h"

// Runs one job from "OGIVE.DAT" in the current directory. Returns the exit
// status: 0 after the exit path, 1 when the job file cannot be opened, the job
// cannot be computed, or the report cannot be created or written.
int run_ogive();

// The start of every run that computes a job: OGIVE.DAT read (the watcher,
// when there is one, told each line), the job checked, the caliber stored.
// 0, or the status 1 once a job file that cannot be opened or a job that is
// refused has ended the start (fail_start_up: the message, the beep, the
// notice of a failed start, every stream closed). The shop sheet starts
// the same way.
int read_checked_job(JobLineWatcher watcher = nullptr, void* context = nullptr);

// The steps of run_ogive that the benchmarks time on their own.

// One picture and one copy of the pass table: the scene, the report header,
// the passes (drawn and written), then the menu. The start and every
// "Redraw" run it.
void redraw();
