/*
 * Counts a job's passes by stepping through them.
 */
#include "machining/pass_steps.h"

int64_t count_passes(float dxd, float oglength) {
  int64_t passes = 0;
  // dxd must move every x, or this never ends.
  for (float x = 0; pass_within_ogive(x, oglength); x = next_pass_x(x, dxd)) passes++;
  return passes;
}
