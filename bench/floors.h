// The floors the program's figures are measured against: what any program
// computing the same pass schedule and writing the same report must spend
// at the least. A figure divided by its floor, taken in the same run, says
// what the drawing, the rows' text and the rest cost on top of it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// The arithmetic of the pass schedule of the job in job_params alone, as
// run_pass_schedule works it out: every pass's tool height and corners,
// c, d and doc, folded into a sum so that none of it can be left out.
uint64_t schedule_arithmetic();

// Writes bytes to fd in 512-byte blocks, the last one short, as a text
// stream of the program hands its blocks to the system. False when a write
// fails.
bool write_in_blocks(int fd, const std::string& bytes);

// The bare writes of a report: a fresh file at path (any old one removed,
// as before each timed run of the program), the bytes in 512-byte blocks.
bool write_report_in_blocks(const char* path, const std::string& bytes);

using FloorClock = std::chrono::steady_clock;

inline double seconds_since(FloorClock::time_point start) {
  return std::chrono::duration<double>(FloorClock::now() - start).count();
}
