// Every operator new of the benchmark program is counted here, so that a
// benchmark can show that the code it times allocates nothing.
#pragma once

long allocations_so_far();
