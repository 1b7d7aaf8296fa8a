// ogive --sheet: the shop sheet, a PDF to print and take to the lathe.
//
// The job is read and checked as a run reads and checks it (the same
// messages and status when it cannot be read or is refused); then OGIVE.PDF
// is written beside it: the header on every page, the preview, the job's
// values and the pass table in the report's own numbers, and with a unit
// the full-size template. OGIVE.OUT is not touched, nothing is shown or
// sounded. An older OGIVE.PDF is replaced only by a complete new one.
#pragma once

#include <string>

// In the current folder; unit is "", "mm" or "in" (the command line has
// checked it). Returns the exit status: 0 when the sheet was written, 1
// when the job could not be read or was refused, or the sheet could not be
// made or written.
int write_shop_sheet(const std::string& unit);
