// A watched job file saved while the preview waits (ogive --watch): the job
// read again; a job that runs becomes the run's job, with a new report and
// the view set up for it; one that cannot run leaves the last good job, its
// picture and its report as they are, and the host shows why.
#pragma once

// True when the saved job was taken: OGIVE.OUT was created again (and
// holds nothing yet) and the view fits the new job; the caller redraws.
// False when it was not: the reason is shown beside the picture (crt_show_note), with the
// beep a failed start sounds.
bool take_saved_job();

// True once a report could not be created again for a saved job: the run
// then has no report, and its exit path must say so.
bool saved_job_lost_report();
