// file_watch: one file of the current folder watched for saves
// (ogive --watch), through inotify on the folder, so that a save by
// writing the file in place and one by renaming a new file over it are
// both seen.
//
// The hosts sleep on the watch as on their input: while a watch is on,
// a host's wait for the mouse also ends when the folder has news
// (file_watch_ready), and the program then takes it (file_watch_take_save).
#pragma once

// Watches the current folder for saves of a file whose name equals name in
// any case (the job file is found as DOS finds it). False, errno set, when
// inotify cannot be had; nothing is watched then.
bool file_watch_start(const char* name);
void file_watch_stop();

// The inotify descriptor to sleep on, -1 when nothing is watched.
int file_watch_fd();

// True when events wait to be taken (without waiting).
bool file_watch_ready();

// Takes every waiting event; true when one of them was a save of the
// watched file (closed after writing, or renamed there).
bool file_watch_take_save();
