// Beside the table on page 1: the job's six values as stored, its caliber
// and number of passes, and what the table's columns mean.
#pragma once

#include <cstdint>

#include "sheet/sheet_page.h"

// The values of job_params, the caliber as the driver stored it.
void draw_job_aside(SheetPages& pages, int64_t passes);
