// What the report holds, worked out independently of the program: the
// header for a job's values, the rows after it, and the example job of the
// user guide with its whole report. Texts have "\n" line ends; dos_lines()
// gives the file's.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The header's fifteen lines for these values, each as the report prints
// it (three decimals); a flat tool is a "tool width", a round nose a "tool
// diameter".
std::string report_header(bool flat_tool, const std::string& ds, const std::string& wt, const std::string& dxd,
                          const std::string& ogdiam, const std::string& oglength, const std::string& caliber);
constexpr size_t kReportHeaderLines = 15;

// The report's lines after the header, without their CR LF.
std::vector<std::string> report_rows(const std::string& report);

// The example job, its ten rows (a flat tool) and its whole report.
extern const char* const kExampleJob;
extern const std::string kExampleRows;
extern const std::string kExampleReport;
