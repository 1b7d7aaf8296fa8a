// The driver: start-up, the redraw and event loops, and the ways out.
#pragma once

#include "job/job_reader.h"

// Runs one job from "OGIVE.DAT" in the current directory. Returns the exit
// status: 0 after the exit path, 1 when the job file cannot be opened, the job
// cannot be computed, or the report cannot be created or written.
int run_ogive();

// The start of every run that computes a job: OGIVE.DAT read (the watcher,
// when there is one, told each line), the job checked, the caliber stored.
// False after the message of a job file that cannot be opened or of a job
// that is refused, the beep, and the notice of a failed start; the caller
// then ends with status 1. The shop sheet starts the same way.
bool read_checked_job(JobLineWatcher watcher = nullptr, void* context = nullptr);

// The steps of run_ogive that the benchmarks time on their own.

// The ogive's caliber, length over base diameter, as the driver stores it
// once the job is read.
float ogive_caliber(float oglength, float ogdiam);

// One picture and one copy of the pass table: the scene, the report header,
// the passes (drawn and written), then the menu. The start and every
// "Redraw" run it.
void redraw();
