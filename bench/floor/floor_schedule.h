/* floor_schedule: what the floor programs share: the job file read, the
 * pass schedule worked out with the program's own arithmetic, bit for bit,
 * and a report row's text as the program writes it. Static functions for
 * the one file that includes it (schedule_floor.c, sheet_text_floor.c). */
#ifndef OGIVE_FLOOR_SCHEDULE_H
#define OGIVE_FLOOR_SCHEDULE_H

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

static float job_caliber(const Job* job) { return (float)((long double)job->oglength / job->ogdiam); }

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

/* The row "%4d   %5.3f   %5.3f   %5.3f" and CR LF, kept from one row to
 * the next: where only the pass number's last digit changes (the same sign
 * and tens, every column's value in its range) that digit is all that is
 * written, as the program does. */
enum { kRowRoom = 96 };

typedef struct {
  Column columns[3];
  char text[kRowRoom]; /* a copy of kRowRoom bytes goes out whole */
  size_t length, pass_end;
  int valid;
  int16_t last_pass;
} Rows;

static void rows_start(Rows* rows) {
  memset(rows, 0, sizeof *rows);
  for (int k = 0; k < 3; ++k) rows->columns[k] = (Column){1, 0, 0, {0}};
}

static int keeps(const Column* column, double value) { return value >= column->least && value <= column->greatest; }

/* The row of pass i in rows->text; returns its length. */
static size_t put_row_text(Rows* rows, int16_t i, double c, double d, double doc) {
  const double values[3] = {c, d, doc};
  if (rows->valid && i / 10 == rows->last_pass / 10 && (i < 0) == (rows->last_pass < 0) &&
      keeps(&rows->columns[0], c) && keeps(&rows->columns[1], d) && keeps(&rows->columns[2], doc)) {
    const int digit = i % 10;
    rows->text[rows->pass_end - 1] = (char)('0' + (digit < 0 ? -digit : digit));
    rows->last_pass = i;
    return rows->length;
  }
  char* row = rows->text;
  size_t n = put_number(row, (unsigned long long)(i < 0 ? -(long)i : i), 0, i < 0, 4);
  rows->pass_end = n;
  for (int k = 0; k < 3; ++k) {
    Column* column = &rows->columns[k];
    if (!keeps(column, values[k])) remember(column, values[k]);
    memcpy(row + n, "   ", 3);
    memcpy(row + n + 3, column->text, 16);
    n += 3 + column->length;
  }
  memcpy(row + n, "\r\n", 2);
  rows->length = n + 2;
  rows->valid = 1;
  rows->last_pass = i;
  return rows->length;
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

/* Every pass of the job's schedule, in order, handed to row with its pass
 * number and c, d and doc, as the program's schedule hands them to the
 * report. Inline, so that the procedure known at the call is inlined too. */
typedef void (*RowProcedure)(void* context, int16_t i, double c, double d, double doc);

static inline void run_schedule(const Job* job_in, RowProcedure row, void* context) {
  const Job job = *job_in;
  const float caliber = job_caliber(&job);
  const float rs = (float)((long double)job.ds * 0.5L);
  const long double k = caliber;
  const long double rho = job.ogdiam * (k * k + 0.25L);
  Arc arc;
  arc.oglength = job.oglength;
  arc.stock_radius = rs;
  arc.rho_squared = rho * rho;
  arc.centre_offset = job.ogdiam * (k * k - 0.25L);
  const long double at_tip = (long double)arc.oglength - 0.0f;
  arc.never_falls =
      isfinite(arc.rho_squared) && isfinite(arc.centre_offset) && (double)(arc.rho_squared - at_tip * at_tip) >= 0;
  const float h = (float)((long double)job.wt * 0.5L);
  const Nose nose = nose_samples(h);

  /* As the program does, where the radius never falls (no square root
   * meets a negative number, so nothing is reported between the rows)
   * passes are worked out 32 ahead of their rows: their long chains of
   * extended-precision steps overlap. */
  enum { kAhead = 32 };
  const int ahead = arc.never_falls ? kAhead : 1;
  float xs[kAhead], docs[kAhead];
  int16_t i = 1;
  float x = 0;
  while (x >= -job.oglength) {
    int count = 0;
    for (; count < ahead && x >= -job.oglength; ++count, x = (float)((long double)x - job.dxd)) {
      const float xr = (float)((long double)x + job.wt);
      const float xm = (float)((long double)x + h);
      xs[count] = x;
      if (job.toolt != 0) {
        docs[count] = (float)((long double)rs - flat_height(&arc, x, xr, xm));
      } else {
        docs[count] = (float)(((long double)rs - round_height(&arc, xm, &nose)) + h);
      }
    }
    for (int n = 0; n < count; ++n, i = (int16_t)(i + 1)) {
      row(context, i, -(double)xs[n], (double)(2 * ((long double)rs - docs[n])), (double)docs[n]);
    }
  }
}

#endif
