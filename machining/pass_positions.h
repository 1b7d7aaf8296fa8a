// The positions of the pass loop without running it: x starts at 0 and
// loses dxd at every pass, rounded to single precision, for as long as it
// is not below -oglength. A fine job makes millions of passes, but within
// one binade of single-precision values every step but the first one or
// two is the same, so the positions are kept as a few hundred runs of equal
// steps, and any pass's position is found without stepping to it.
//
// The step must move every position the loop reaches (the job check
// refuses any other step first).
#pragma once

#include <cstdint>
#include <vector>

// The largest single-precision magnitude not beyond `limit` (0 or more):
// the farthest a position can stand from the end face while a loop that
// runs as far as `limit` still takes it.
float largest_float_within(double limit);

class PassPositions {
 public:
  PassPositions(float dxd, float oglength);

  // How many passes the loop makes.
  int64_t count() const { return count_; }

  // The position of pass i (0 for the first), 0 <= i < count().
  float at(int64_t i) const;

  // The first pass whose position satisfies the test, or count() when none
  // does; once a position satisfies it every later one must, as with any
  // test that a position passes from some distance on.
  template <typename Test>
  int64_t first_pass_where(Test test) const {
    int64_t low = 0;
    int64_t high = count_;
    while (low < high) {
      const int64_t middle = low + (high - low) / 2;
      if (test(at(middle))) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    return low;
  }

 private:
  // Passes first .. first + length - 1 stand at start, start + step, ...;
  // every such sum is exact in double precision.
  struct Run {
    int64_t first;
    int64_t length;
    double start;
    double step;
  };
  std::vector<Run> runs_;
  int64_t count_ = 0;
};
