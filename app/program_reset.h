// The return of the whole program and of the emulated PC to their
// start-of-run state, so that one process can run the program many times
// (tests, the fuzzer, the benchmarks).
#pragma once

void reset_program_state();
