/* schedule_floor: the fair floor of a whole run, in C with nothing but the C
 * library. It reads OGIVE.DAT, works out the pass schedule with the
 * program's own arithmetic, bit for bit (single-precision stores, extended
 * precision between them, double square roots, and the same proven
 * shortcuts: one radius a pass for the flat tool where the arc never falls,
 * only the nose samples that no later one covers for the round nose), and
 * writes the same bytes to OGIVE.OUT in the same 512-byte writes, from a
 * fresh file, and the same closing line. No drawing, no screen, no host.
 *
 * On the example job it is also the floor of the start-up: the least
 * program reading the job and writing its report.
 *
 *   schedule_floor            in a folder holding OGIVE.DAT
 *
 * It handles the jobs the benchmarks run (values below 10^9, a job that the
 * program accepts); its report is checked byte for byte against the
 * program's by the benchmark before it times them. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include "floor_schedule.h"

/* ---- the text stream: "\n" goes out as CR LF, 512-byte blocks ---- */

enum { kBlock = 512, kSlack = 64 };

typedef struct {
  int fd;
  size_t used;
  int failed;
  char block[kBlock + kSlack];
  Rows rows;
} Out;

static void flush_full_block(Out* out) {
  if (write(out->fd, out->block, kBlock) != kBlock) out->failed = 1;
  out->used -= kBlock;
  memcpy(out->block, out->block + kBlock, out->used);
}

static void put_bytes(Out* out, const char* bytes, size_t n) {
  while (n > 0) {
    size_t room = kBlock - out->used;
    const size_t take = n < room ? n : room;
    memcpy(out->block + out->used, bytes, take);
    out->used += take;
    bytes += take;
    n -= take;
    if (out->used == kBlock) flush_full_block(out);
  }
}

/* A row of at most kSlack bytes: one copy of known size into the block's
 * slack, the overflow moved to the front after the block is written. */
static void put_row_bytes(Out* out, const char row[kSlack], size_t n) {
  memcpy(out->block + out->used, row, kSlack);
  out->used += n;
  if (out->used >= kBlock) flush_full_block(out);
}

/* ---- the report's lines ---- */

static size_t put_fixed(char* at, double value, int width) {
  return put_number(at, thousandths(value), 1, value < 0, width);
}

static void put_line(Out* out, const char* before, double value) {
  char line[96];
  size_t n = strlen(before);
  memcpy(line, before, n);
  n += put_fixed(line + n, value, 0);
  memcpy(line + n, "\r\n", 2);
  put_bytes(out, line, n + 2);
}

static void put_text(Out* out, const char* text) {
  for (const char* p = text; *p != 0; ++p) put_bytes(out, *p == '\n' ? "\r\n" : p, *p == '\n' ? 2 : 1);
}

static void put_row(void* context, int16_t i, double c, double d, double doc) {
  Out* out = (Out*)context;
  const size_t n = put_row_text(&out->rows, i, c, d, doc);
  put_row_bytes(out, out->rows.text, n);
}

int main(void) {
  Job job;
  memset(&job, 0, sizeof job);
  if (!read_job(&job)) return 1;
  unlink("OGIVE.OUT");
  Out out;
  out.fd = open("OGIVE.OUT", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  out.used = 0;
  out.failed = 0;
  rows_start(&out.rows);
  if (out.fd < 0) return 1;
  put_line(&out, "stock diameter = ", job.ds);
  put_line(&out, job.toolt != 0 ? "tool width = " : "tool diameter = ", job.wt);
  put_line(&out, "axial cutting increment = ", job.dxd);
  put_line(&out, "ogive diameter = ", job.ogdiam);
  put_line(&out, "ogive length = ", job.oglength);
  put_line(&out, "ogive caliber = ", job_caliber(&job));
  put_text(&out,
           "\nstart with left side of tool against end of stock\n\n"
           "c=compound rest setting (axial feed)\nd=diameter of resulting cut\ndoc=depth of cut\n\n"
           "   i       c       d     doc\n\n");

  run_schedule(&job, put_row, &out);

  if (out.used > 0 && write(out.fd, out.block, out.used) != (ssize_t)out.used) out.failed = 1;
  if (close(out.fd) != 0 || out.failed) return 1;
  static const char kClosing[] = "data written to: OGIVE.OUT\r\n";
  return write(1, kClosing, sizeof kClosing - 1) < 0;
}
