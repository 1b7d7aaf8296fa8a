// io_floor: the least a run of the example job has to do, as a yardstick for
// the whole program's start-up: read the job file, write a report of the
// same size (620 bytes for the example job) and the closing line. A plain
// C++ program with the same runtime libraries (libstdc++, libm, libc) and
// nothing else.
//
//   io_floor [REPORT_BYTES]   in a folder holding OGIVE.DAT
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  const long report_bytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 620;
  if (report_bytes < 0) return 2;
  std::FILE* job = std::fopen("OGIVE.DAT", "rb");
  if (job == nullptr) return 1;
  char block[512];
  size_t read = 0;
  while (const size_t got = std::fread(block, 1, sizeof block, job)) read += got;
  std::fclose(job);
  // A row of the table is 30-odd characters ending in CR LF.
  std::vector<char> report(static_cast<size_t>(report_bytes), ' ');
  for (size_t at = 30; at + 1 < report.size(); at += 32) {
    report[at] = '\r';
    report[at + 1] = '\n';
  }
  std::FILE* out = std::fopen("OGIVE.OUT", "wb");
  if (out == nullptr) return 1;
  const bool written = std::fwrite(report.data(), 1, report.size(), out) == report.size();
  if (std::fclose(out) != 0 || !written) return 1;
  std::printf("data written to: OGIVE.OUT\n");
  return read > 0 ? 0 : 1;
}
