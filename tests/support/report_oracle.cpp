/*
 * Builds the report text the tests expect and picks the table rows out of a report the program
 * wrote. The expected text has plain \n line ends, while the row splitter looks for \r\n.
 */
#include "tests/support/report_oracle.h"

// The numbers go in as the text given, so the caller chooses their digits; flat_tool changes only
// the wording of the tool line.
std::string report_header(bool flat_tool, const std::string& ds, const std::string& wt, const std::string& dxd,
                          const std::string& ogdiam, const std::string& oglength, const std::string& caliber) {
  return "stock diameter = " + ds + "\n" + (flat_tool ? "tool width = " : "tool diameter = ") + wt + "\n" +
         "axial cutting increment = " + dxd + "\n" + "ogive diameter = " + ogdiam + "\n" +
         "ogive length = " + oglength + "\n" + "ogive caliber = " + caliber + "\n" +
         "\n"
         "start with left side of tool against end of stock\n"
         "\n"
         "c=compound rest setting (axial feed)\n"
         "d=diameter of resulting cut\n"
         "doc=depth of cut\n"
         "\n"
         "   i       c       d     doc\n"
         "\n";
}

// A last line without \r\n is dropped, and a report with bare \n ends gives no rows.
std::vector<std::string> report_rows(const std::string& report) {
  std::vector<std::string> rows;
  size_t start = 0;
  for (size_t line = 0; start < report.size(); line++) {
    const size_t end = report.find("\r\n", start);
    if (end == std::string::npos) break;
    if (line >= kReportHeaderLines) rows.push_back(report.substr(start, end - start));
    start = end + 2;
  }
  return rows;
}

const char* const kExampleJob =
    "Lathe job for a test ogive\n"
    "STARTOFDATA\n"
    "; stock and tool\n"
    "ds = 1.0\n"
    "toolt = 1\n"
    "wt = 0.1\n"
    "dxd = 0.1\n"
    "ogdiam = 0.75\n"
    "oglength = 1.0\n"
    "ENDOFDATA\n";

// With stock of 1.000, doc is (1.000 - d) / 2: row 2 has (1.000 - 0.160) / 2 = 0.420.
const std::string kExampleRows =
    "   1   0.000   0.000   0.500\n"
    "   2   0.100   0.160   0.420\n"
    "   3   0.200   0.295   0.352\n"
    "   4   0.300   0.409   0.296\n"
    "   5   0.400   0.503   0.248\n"
    "   6   0.500   0.581   0.210\n"
    "   7   0.600   0.643   0.179\n"
    "   8   0.700   0.690   0.155\n"
    "   9   0.800   0.724   0.138\n"
    "  10   0.900   0.743   0.128\n";

// Must stay below kExampleRows, since strings in one file are constructed in the order they are
// defined. The caliber is length over diameter: 1.000 / 0.750 = 1.333.
const std::string kExampleReport =
    report_header(true, "1.000", "0.100", "0.100", "0.750", "1.000", "1.333") + kExampleRows;
