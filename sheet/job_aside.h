// Beside the table on page 1: the job's six values as stored, its shape
// when it is not the tangent ogive, its caliber and number of passes, and
// what the table's columns mean.
#pragma once

#include <cstdint>
#include <string>

#include "sheet/sheet_page.h"

// The values of job_params, the caliber as the driver stored it.
void draw_job_aside(SheetPages& pages, int64_t passes);

struct JobParams;

// The job's shape in words, with its value: "secant ogive, ρ = 130",
// "von Kármán".
std::string shape_on_sheet(const JobParams& job);
