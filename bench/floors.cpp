/*
 * Works through the pass schedule without drawing or formatting, and separately writes ready-made
 * bytes in blocks. The schedule half reads stock_radius from job_params, so the job must be read
 * and the view set up before it; the writing half needs only its arguments.
 */
#include "bench/floors.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "base/records.h"
#include "machining/ogive_profile.h"
#include "machining/pass_steps.h"
#include "machining/tool_height.h"

namespace {

// Folding bit patterns adds no floating-point work, and the unsigned sum may wrap.
uint64_t bits_of(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

constexpr size_t kBlockSize = 512;

}  // namespace

uint64_t schedule_arithmetic() {
  const JobParams& job = job_params;
  const float rs = job.stock_radius;
  const float h = static_cast<float>(static_cast<long double>(job.wt) * 0.5L);
  const OgiveArc arc = ogive_arc();
  const NoseSamples samples = nose_samples(h);
  uint64_t sum = 0;
  for (float x = 0; pass_within_ogive(x, job.oglength); x = next_pass_x(x, job.dxd)) {
    const float xr = tool_point_x(x, job.wt);
    const float xm = tool_point_x(x, h);
    float doc;
    if (job.toolt != 0) {
      const float m = flat_tool_height(arc, x, xr, xm);
      const double bottom = static_cast<double>(-(static_cast<long double>(m) + rs));
      sum += bits_of(x) ^ bits_of(-m) ^ bits_of(xr) ^ bits_of(bottom);
      doc = flat_tool_doc(rs, m);
    } else {
      const float m = round_tool_height(arc, xm, samples);
      sum += bits_of(xm) ^ bits_of(-m);
      doc = round_tool_doc(rs, m, h);
    }
    sum += bits_of(-static_cast<double>(x)) ^ bits_of(cut_diameter(rs, doc)) ^ bits_of(doc);
  }
  return sum;
}

bool write_in_blocks(int fd, const std::string& bytes) {
  for (size_t at = 0; at < bytes.size(); at += kBlockSize) {
    // 1300 bytes go out as 512, 512 and 276; an empty string writes nothing.
    const size_t length = std::min(kBlockSize, bytes.size() - at);
    // A short write counts as failure and is not retried.
    if (write(fd, bytes.data() + at, length) != static_cast<ssize_t>(length)) return false;
  }
  return true;
}

bool write_report_in_blocks(const char* path, const std::string& bytes) {
  // The result is ignored, since there may be no old file.
  unlink(path);
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = write_in_blocks(fd, bytes);
  // Closing comes first so that the descriptor is released even after a failed write.
  return close(fd) == 0 && written;
}
