// Program-wide values shared by several subsystems, and the return of every
// program-wide record to its start-of-run state.
#pragma once

struct TextStream;

// The one program-wide file stream: the job file while it is read, then the
// report file from its creation to the exit path.
extern TextStream* io_stream;

// Text buffer of the scene labels and the coordinate readout (80 characters,
// the terminator included).
constexpr int kReadoutBufferSize = 80;
extern char readout_buffer[kReadoutBufferSize];

// Puts every record of the program and of the emulated PC back as it is when
// the process starts, so that one process can run the program many times.
void reset_program_state();
