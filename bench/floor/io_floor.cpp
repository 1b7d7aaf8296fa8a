// The floor of a whole run's file work on a small job: a program that
// reads the job file and writes the report, and does nothing else. It
// reads OGIVE.DAT in the current folder to its end, 512 bytes at a time,
// then writes its argument to OGIVE.OUT (created or emptied) in 512-byte
// blocks, as the program's text streams read and write.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  char block[512];
  const int job = open("OGIVE.DAT", O_RDONLY | O_CLOEXEC);
  if (job < 0) return 1;
  ssize_t n;
  while ((n = read(job, block, sizeof block)) > 0) {
  }
  close(job);
  if (n < 0) return 1;
  const int report = open("OGIVE.OUT", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (report < 0) return 1;
  const char* bytes = argv[1];
  size_t left = std::strlen(bytes);
  while (left > 0) {
    const size_t length = left < sizeof block ? left : sizeof block;
    if (write(report, bytes, length) != static_cast<ssize_t>(length)) return 1;
    bytes += length;
    left -= length;
  }
  return close(report) == 0 ? 0 : 1;
}
