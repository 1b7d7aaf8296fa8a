// The sheet's date: now, or the moment SOURCE_DATE_EPOCH gives in seconds
// since 1970 (the common convention for reproducible output: the tests'
// reference picture uses it), then taken as UTC.
#pragma once

#include <string>

struct SheetDate {
  std::string day;      // "2024-05-17", for the header
  std::string instant;  // "2024-05-17T14:05:09", for the document's creation date
};

// False with *error set when SOURCE_DATE_EPOCH is set but not a count of
// seconds.
bool sheet_date(SheetDate* date, std::string* error);
