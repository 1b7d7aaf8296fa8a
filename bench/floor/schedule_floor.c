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
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef struct {
  float ds, wt, dxd, ogdiam, oglength;
  int16_t toolt;
} Job;

/* ---- the job file: "key = value" lines between STARTOFDATA and ENDOFDATA */

static void set_value(Job* job, const char* key, const char* value) {
  if (strcmp(key, "toolt") == 0) {
    job->toolt = (int16_t)strtol(value, NULL, 10);
    return;
  }
  const float v = (float)strtod(value, NULL);
  if (strcmp(key, "ds") == 0) job->ds = v;
  if (strcmp(key, "wt") == 0) job->wt = v;
  if (strcmp(key, "dxd") == 0) job->dxd = v;
  if (strcmp(key, "ogdiam") == 0) job->ogdiam = v;
  if (strcmp(key, "oglength") == 0) job->oglength = v;
}

static int read_job(Job* job) {
  FILE* in = fopen("OGIVE.DAT", "rb");
  if (in == NULL) return 0;
  char line[128];
  int inside = 0;
  while (fgets(line, sizeof line, in) != NULL) {
    if (strstr(line, "ENDOFDATA") != NULL) break;
    if (strstr(line, "STARTOFDATA") != NULL) {
      inside = 1;
      continue;
    }
    char* equals = strchr(line, '=');
    if (!inside || line[0] == ';' || equals == NULL) continue;
    char* key_end = equals;
    while (key_end > line && (key_end[-1] == ' ' || key_end[-1] == '\t')) --key_end;
    *key_end = 0;
    char* key = line;
    while (*key == ' ' || *key == '\t') ++key;
    set_value(job, key, equals + 1);
  }
  fclose(in);
  return 1;
}

/* ---- the text stream: "\n" goes out as CR LF, 512-byte blocks ---- */

enum { kBlock = 512, kSlack = 64 };

typedef struct {
  int fd;
  size_t used;
  int failed;
  char block[kBlock + kSlack];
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

/* ---- "%.3f" as the program prints it: the value rounded to 16
 * significant digits, then to three decimals, halves away from zero. ---- */

/* |value| times 1000, rounded so. Straight from the binary value unless its
 * fraction lies too near a half or a whole to tell (the program's own
 * shortcut); then by the 16 digits themselves. */
static unsigned long long thousandths(double value) {
  const double scaled = fabs(value) * 1000;
  const long long whole = (long long)scaled;
  const double fraction = scaled - (double)whole;
  const double margin = scaled * 2e-15;
  if (value == 0 || !(fraction <= margin || fraction >= 1 - margin || fabs(fraction - 0.5) <= margin)) {
    return (unsigned long long)whole + (fraction >= 0.5 ? 1 : 0);
  }
  char text[32];
  snprintf(text, sizeof text, "%.15e", fabs(value));
  unsigned long long digits = (unsigned long long)(text[0] - '0');
  for (int k = 2; k < 17; ++k) digits = digits * 10 + (unsigned long long)(text[k] - '0');
  const int shift = atoi(text + 18) - 12; /* scaled = digits * 10^shift */
  if (shift >= 0) {
    for (int k = 0; k < shift; ++k) digits *= 10;
    return digits;
  }
  if (shift < -17) return 0;
  unsigned long long unit = 1;
  for (int k = 0; k < -shift; ++k) unit *= 10;
  return digits / unit + (digits % unit >= unit / 2 ? 1 : 0);
}

static const char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

/* n (the thousandths, or a whole number when point is 0) right-aligned in
 * `width` characters at `at`, a minus sign before it when negative; at has
 * room for 24. Returns the length. */
static size_t put_number(char* at, unsigned long long n, int point, int negative, int width) {
  char digits[48]; /* the number ends at 32; 16 bytes are copied out */
  char* const end = digits + 32;
  char* p = end;
  if (point) {
    const unsigned last = (unsigned)(n % 1000);
    n /= 1000;
    p -= 4;
    p[0] = '.';
    p[1] = (char)('0' + last / 100);
    memcpy(p + 2, kPairs + 2 * (last % 100), 2);
  }
  for (; n >= 100; n /= 100) memcpy(p -= 2, kPairs + 2 * (n % 100), 2);
  if (n >= 10) {
    memcpy(p -= 2, kPairs + 2 * n, 2);
  } else {
    *--p = (char)('0' + n);
  }
  if (negative) *--p = '-';
  const size_t length = (size_t)(end - p);
  const size_t pad = length < (size_t)width ? (size_t)width - length : 0;
  memset(at, ' ', 8);
  memcpy(at + pad, p, 16);
  return pad + length;
}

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

/* The rows: each of the three columns keeps its last text and the range of
 * values that give it (the program's own proven range: n - 0.5 to n + 0.5
 * thousandths drawn in by 10^-6 of one, for n below 10^6), and is written
 * anew only when a value leaves it, which in a fine job happens once in
 * hundreds of rows. An empty range (least above greatest) never holds. */
typedef struct {
  double least, greatest;
  size_t length;
  char text[24];
} Column;

static void remember(Column* column, double value) {
  const unsigned long long n = thousandths(value);
  column->length = put_number(column->text, n, 1, value < 0, 5);
  column->least = 1;
  column->greatest = 0;
  if (n >= 1000000) return;
  const double inner = n == 0 ? 0 : ((double)n - 0.5 + 1e-6) / 1000;
  const double outer = ((double)n + 0.5 - 1e-6) / 1000;
  if (value < 0) {
    column->least = -outer;
    column->greatest = n == 0 ? -4.9406564584124654e-324 : -inner;
  } else {
    column->least = inner;
    column->greatest = outer;
  }
}

static void put_row(Out* out, Column columns[3], int16_t i, double c, double d, double doc) {
  char row[kSlack + 32];
  size_t n = put_number(row, (unsigned long long)(i < 0 ? -(long)i : i), 0, i < 0, 4);
  const double values[3] = {c, d, doc};
  for (int k = 0; k < 3; ++k) {
    Column* column = &columns[k];
    if (!(values[k] >= column->least && values[k] <= column->greatest)) remember(column, values[k]);
    memcpy(row + n, "   ", 3);
    memcpy(row + n + 3, column->text, 16);
    n += 3 + column->length;
  }
  memcpy(row + n, "\r\n", 2);
  put_row_bytes(out, row, n + 2);
}

/* ---- the schedule's arithmetic ---- */

typedef struct {
  float oglength, stock_radius;
  long double rho_squared, centre_offset;
  int never_falls;
} Arc;

static double program_sqrt(double value) {
  if (value >= 0) return sqrt(value);
  static const char kReport[] = "sqrt: DOMAIN error\r\n";
  if (write(2, kReport, sizeof kReport - 1) < 0) return 0;
  return 0;
}

static float arc_radius(const Arc* arc, float d) {
  if (d > arc->oglength) return arc->stock_radius;
  const long double from_base = (long double)arc->oglength - d;
  const long double s = arc->rho_squared - from_base * from_base;
  const long double root = program_sqrt((double)s);
  return (float)(root - arc->centre_offset);
}

static float finished_radius_at(const Arc* arc, float x) { return x < 0 ? arc_radius(arc, -x) : 0.0f; }

enum { kSamples = 13 };

typedef struct {
  long double along[kSamples];
  float below[kSamples];
  int uncovered[kSamples];
  int uncovered_count;
  long double nearest_tip, farthest_from_tip;
} Nose;

static Nose nose_samples(float h) {
  Nose nose;
  memset(&nose, 0, sizeof nose);
  const double kDegreesToRadians = 3.1415926535898 / 180;
  int n = 0;
  for (float a = 0; a <= 180; a += 15) {
    const double theta = (double)((long double)a * kDegreesToRadians);
    nose.along[n] = (long double)h * cos(theta);
    nose.below[n] = (float)((long double)h * sin(theta));
    n++;
  }
  nose.nearest_tip = nose.farthest_from_tip = nose.along[0];
  for (n = 0; n < kSamples; n++) {
    int covered = 0;
    for (int later = kSamples / 2; later < kSamples && n < kSamples / 2; later++) {
      if (nose.along[later] <= nose.along[n] && nose.below[later] >= nose.below[n]) covered = 1;
    }
    if (!covered) nose.uncovered[nose.uncovered_count++] = n;
    if (nose.along[n] > nose.nearest_tip) nose.nearest_tip = nose.along[n];
    if (nose.along[n] < nose.farthest_from_tip) nose.farthest_from_tip = nose.along[n];
  }
  return nose;
}

static float flat_height(const Arc* arc, float x, float xr, float xm) {
  const float rl = arc_radius(arc, -x);
  if (arc->never_falls && xm <= xr && x <= xm && xr < 0 && -x <= arc->oglength) return rl;
  const float rr = finished_radius_at(arc, xr);
  const float rmid = finished_radius_at(arc, xm);
  float m = rl < rr ? rr : rl;
  return m < rmid ? rmid : m;
}

static float round_height(const Arc* arc, float xm, const Nose* nose) {
  static const int kEvery[kSamples] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const int over = arc->never_falls && (float)(xm + nose->nearest_tip) < 0 &&
                   -(float)(xm + nose->farthest_from_tip) <= arc->oglength;
  const int* samples = over ? nose->uncovered : kEvery;
  const int count = over ? nose->uncovered_count : kSamples;
  float m = 0;
  for (int k = 0; k < count; k++) {
    const int n = samples[k];
    const float px = (float)(xm + nose->along[n]);
    const long double need = (long double)finished_radius_at(arc, px) + nose->below[n];
    if (need > m) m = (float)need;
  }
  return m;
}

int main(void) {
  Job job;
  memset(&job, 0, sizeof job);
  if (!read_job(&job)) return 1;
  const float caliber = (float)((long double)job.oglength / job.ogdiam);
  const float rs = (float)((long double)job.ds * 0.5L);

  unlink("OGIVE.OUT");
  Out out;
  out.fd = open("OGIVE.OUT", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  out.used = 0;
  out.failed = 0;
  if (out.fd < 0) return 1;
  put_line(&out, "stock diameter = ", job.ds);
  put_line(&out, job.toolt != 0 ? "tool width = " : "tool diameter = ", job.wt);
  put_line(&out, "axial cutting increment = ", job.dxd);
  put_line(&out, "ogive diameter = ", job.ogdiam);
  put_line(&out, "ogive length = ", job.oglength);
  put_line(&out, "ogive caliber = ", caliber);
  put_text(&out,
           "\nstart with left side of tool against end of stock\n\n"
           "c=compound rest setting (axial feed)\nd=diameter of resulting cut\ndoc=depth of cut\n\n"
           "   i       c       d     doc\n\n");

  const long double k = caliber;
  const long double rho = job.ogdiam * (k * k + 0.25L);
  Arc arc;
  arc.oglength = job.oglength;
  arc.stock_radius = rs;
  arc.rho_squared = rho * rho;
  arc.centre_offset = job.ogdiam * (k * k - 0.25L);
  const long double at_tip = (long double)arc.oglength - 0.0f;
  arc.never_falls = isfinite(arc.rho_squared) && isfinite(arc.centre_offset) &&
                    (double)(arc.rho_squared - at_tip * at_tip) >= 0;
  const float h = (float)((long double)job.wt * 0.5L);
  const Nose nose = nose_samples(h);

  Column columns[3] = {{1, 0, 0, {0}}, {1, 0, 0, {0}}, {1, 0, 0, {0}}};
  int16_t i = 1;
  for (float x = 0; x >= -job.oglength; x = (float)((long double)x - job.dxd), i = (int16_t)(i + 1)) {
    const float xr = (float)((long double)x + job.wt);
    const float xm = (float)((long double)x + h);
    float doc;
    if (job.toolt != 0) {
      doc = (float)((long double)rs - flat_height(&arc, x, xr, xm));
    } else {
      doc = (float)(((long double)rs - round_height(&arc, xm, &nose)) + h);
    }
    put_row(&out, columns, i, -(double)x, (double)(2 * ((long double)rs - doc)), (double)doc);
  }

  if (out.used > 0 && write(out.fd, out.block, out.used) != (ssize_t)out.used) out.failed = 1;
  if (close(out.fd) != 0 || out.failed) return 1;
  static const char kClosing[] = "data written to: OGIVE.OUT\r\n";
  return write(1, kClosing, sizeof kClosing - 1) < 0;
}
