// ogive --sheet run as a user runs it, the PDF read back with poppler's
// tools: pdftotext gives the report's rows in order with the header on every
// page, pdfinfo the paper size, a render by pdftoppm the full-size template
// at true length and page 1 against its reference picture. A job that
// cannot be read or is refused, a usage error and a sheet that cannot be
// written leave no PDF (an older one as it was) and no file behind.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "sheet/sheet_layout.h"
#include "tests/support/png_reader.h"
#include "tests/support/reference_picture.h"
#include "tests/support/report_oracle.h"
#include "tests/support/run_program.h"
#include "tests/support/test_support.h"

namespace {

std::string sheet_written(int pages) {
  return "sheet written to: OGIVE.PDF (" + std::to_string(pages) + (pages == 1 ? " page)\n" : " pages)\n");
}
const std::string kSheetFailed = "FAILED TO WRITE SHEET FILE: OGIVE.PDF\n";
const std::string kOlderSheet = "an older sheet\n";
constexpr double kA4Width = 595.276, kA4Height = 841.89;

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> found;
  for (std::string word; in >> word;) found.push_back(word);
  return found;
}

bool is_whole_number(const std::string& word) {
  const size_t digits = word[0] == '-' ? 1 : 0;
  return word.size() > digits && word.find_first_not_of("0123456789", digits) == std::string::npos;
}

// A figure as the report prints it: three decimals.
bool is_figure(const std::string& word) {
  const size_t point = word.find('.');
  return point != std::string::npos && point + 4 == word.size() && is_whole_number(word.substr(0, point)) &&
         is_whole_number(word.substr(point + 1));
}

// The table's rows in pdftotext's text, in reading order: on each page the
// column groups side by side, each row a pass number and three figures
// (the job's values may stand beside them on page 1), taken as those four
// words; the first group's rows, then the second's.
std::vector<std::string> sheet_rows(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  std::vector<std::vector<std::string>> groups;
  const auto end_page = [&] {
    for (const auto& group : groups) rows.insert(rows.end(), group.begin(), group.end());
    groups.clear();
  };
  for (std::string line; std::getline(in, line);) {
    if (line.find('\f') != std::string::npos) end_page();
    const std::vector<std::string> w = words(line);
    size_t group = 0;
    for (size_t k = 0; k + 3 < w.size();) {
      if (is_whole_number(w[k]) && is_figure(w[k + 1]) && is_figure(w[k + 2]) && is_figure(w[k + 3])) {
        if (groups.size() <= group) groups.resize(group + 1);
        groups[group++].push_back(w[k] + " " + w[k + 1] + " " + w[k + 2] + " " + w[k + 3]);
        k += 4;
      } else {
        k++;
      }
    }
  }
  end_page();
  return rows;
}

// The report's rows as the same four words.
std::vector<std::string> report_row_words(const std::string& report) {
  std::vector<std::string> rows;
  for (const std::string& row : report_rows(report)) {
    const std::vector<std::string> w = words(row);
    rows.push_back(w[0] + " " + w[1] + " " + w[2] + " " + w[3]);
  }
  return rows;
}

// A tool's standard output (and error), the test failing when it fails.
std::string tool_output(const std::string& command) {
  const int raw = std::system((command + " >tool.out 2>&1").c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command << ": " << read_file("tool.out");
  return read_file("tool.out");
}

std::vector<std::string> pages_of(const std::string& text) {
  std::vector<std::string> pages;
  size_t start = 0;
  for (size_t feed; (feed = text.find('\f', start)) != std::string::npos; start = feed + 1) {
    pages.push_back(text.substr(start, feed - start));
  }
  return pages;
}

// Whether a line of text begins with these words.
bool has_line_starting(const std::string& text, const std::vector<std::string>& start) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> w = words(line);
    if (w.size() >= start.size() && std::equal(start.begin(), start.end(), w.begin())) return true;
  }
  return false;
}

// The scratch folder holds the job's folder "job" and a paper size file;
// the sheet is made with that paper (PAPERSIZE unset) and a fixed date.
class SheetTest : public ::testing::Test {
 protected:
  SheetTest() {
    mkdir("job", 0755);
    write_file("papersize", "a4\n");
  }
  ProgramRun sheet(const std::string& args, const std::string& shell_first = "") {
    return run_built_program(
        dir.path(), "ogive", args,
        "unset PAPERSIZE; export PAPERCONF=" + dir.path() + "/papersize SOURCE_DATE_EPOCH=86400; " + shell_first);
  }
  // The report and the output a run of the job writes, in a folder of its
  // own.
  ProgramRun run_of(const std::string& job, std::string* report = nullptr) {
    std::filesystem::remove_all("run");
    mkdir("run", 0755);
    if (!job.empty()) write_file("run/OGIVE.DAT", job);
    const ProgramRun run = run_headless(dir.path() + "/run");
    if (report != nullptr) *report = read_file("run/OGIVE.OUT");
    return run;
  }
  std::string job_folder() const { return std::filesystem::canonical(dir.path() + "/job").string(); }
  std::vector<std::string> files_in_job() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("job")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  ScratchDir dir;
};

TEST_F(SheetTest, EveryRowOfTheReportInOrderWithTheHeaderOnEveryPage) {
  const struct {
    const char* what;  // also the job's title line
    std::string values;
    int pages;
  } cases[] = {
      {"The example job", job_file("1.0", "1", "0.1", "0.1", "0.75", "1.0"), 1},
      {"A round nose", job_file("1.0", "0", "0.1", "0.1", "0.75", "1.0"), 1},
      // Negative depths and diameters of 10 and more widen their fields.
      {"An ogive wider than the stock", job_file("1.0", "1", "0.1", "0.1", "1.2", "1.0"), 1},
      {"A thick stock", job_file("24.0", "1", "0.5", "0.5", "20.0", "5.0"), 1},
      // 100 passes: 14 rows on page 1 of A4, 100 in two groups on every other.
      {"A fine step on several pages", job_file("1.0", "1", "0.1", "0.01", "0.75", "1.0"), 2},
      {"A finer step on more pages", job_file("1.0", "1", "0.1", "0.004", "0.75", "1.0"), 4},
      // Where the pages break: 14 rows fill page 1, 100 every later page.
      {"One pass", job_file("1.0", "1", "0.1", "0.1", "0.75", "0.05"), 1},
      {"Page 1 full", job_file("1.0", "1", "0.1", "0.1", "0.75", "1.4"), 1},
      {"One row more than page 1 holds", job_file("1.0", "1", "0.1", "0.1", "0.75", "1.5"), 2},
      {"Page 2 full", job_file("1.0", "1", "0.1", "0.1", "0.75", "11.4"), 2},
      {"One row more than page 2 holds", job_file("1.0", "1", "0.1", "0.1", "0.75", "11.5"), 3},
      {"No passes", job_file("1.0", "1", "0.1", "0.1", "0.75", "-1.0"), 1},
      // Figures far outside the preview's window, and rows of forty digits.
      {"An ogive a thousand times the stock", job_file("0.000001", "0", "-1", "0.1", "1000", "1"), 1},
      {"Lengths near the largest float", job_file("1e-30", "1", "1e30", "1e29", "0.75", "1e30"), 1},
  };
  for (const auto& c : cases) {
    const std::string job = std::string(c.what) + "\n" + c.values;
    write_file("job/OGIVE.DAT", job);
    write_file("job/OGIVE.OUT", "an older report\r\n");
    const ProgramRun made = sheet("--sheet job");
    ASSERT_EQ(made.status, 0) << c.what << ": " << made.out << made.err;
    EXPECT_EQ(made.out, sheet_written(c.pages)) << c.what;
    EXPECT_EQ(made.err,
              std::string(c.what) == "No passes" ? "ogive: note: the job makes no pass: oglength is -1\n" : "")
        << c.what;
    EXPECT_EQ(read_file("job/OGIVE.OUT"), "an older report\r\n") << c.what;
    EXPECT_EQ(files_in_job(), (std::vector<std::string>{"OGIVE.DAT", "OGIVE.OUT", "OGIVE.PDF"})) << c.what;

    std::string report;
    ASSERT_EQ(run_of(job, &report).status, 0) << c.what;
    const std::string text = tool_output("pdftotext -layout job/OGIVE.PDF -");
    EXPECT_EQ(sheet_rows(text), report_row_words(report)) << c.what;
    const std::vector<std::string> pages = pages_of(text);
    ASSERT_EQ(static_cast<int>(pages.size()), c.pages) << c.what;
    for (int n = 1; n <= c.pages; n++) {
      const std::string& page = pages[n - 1];
      EXPECT_NE(page.find(c.what), std::string::npos) << c.what << ", page " << n;
      EXPECT_NE(page.find("page " + std::to_string(n) + " of " + std::to_string(c.pages)), std::string::npos)
          << c.what << ", page " << n;
      EXPECT_NE(page.find(job_folder()), std::string::npos) << c.what << ", page " << n;
      EXPECT_NE(page.find("1970-01-02"), std::string::npos) << c.what << ", page " << n;
      EXPECT_TRUE(has_line_starting(page, {"pass", "c", "d", "doc", "done"})) << c.what << ", page " << n;
    }
  }
}

TEST_F(SheetTest, OnTheSystemsPaper) {
  write_file("job/OGIVE.DAT", kExampleJob);
  const struct {
    const char* paper_file;   // what PAPERCONF's file says
    const char* environment;  // and what the run's environment adds
    const char* size;         // pdfinfo's "Page size:" line
  } cases[] = {
      {"a4", "", "Page size:       595.276 x 841.89 pts (A4)"},
      {"a4", "export PAPERSIZE=letter; ", "Page size:       612 x 792 pts (letter)"},
      {"letter", "", "Page size:       612 x 792 pts (letter)"},
  };
  for (const auto& c : cases) {
    write_file("papersize", std::string(c.paper_file) + "\n");
    const ProgramRun made = sheet("--sheet job", c.environment);
    ASSERT_EQ(made.status, 0) << c.size << ": " << made.out << made.err;
    const std::string info = tool_output("pdfinfo job/OGIVE.PDF");
    EXPECT_NE(info.find(c.size), std::string::npos) << info;
    // Page 1 holds all ten rows on either paper.
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  }
  // The system's own file, where it names one of the two.
  const std::vector<std::string> system_paper = words(read_file("/etc/papersize"));
  if (!system_paper.empty() && (system_paper[0] == "a4" || system_paper[0] == "letter")) {
    const ProgramRun made = sheet("--sheet job", "unset PAPERCONF; ");
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    EXPECT_NE(tool_output("pdfinfo job/OGIVE.PDF").find(system_paper[0] == "a4" ? "(A4)" : "(letter)"),
              std::string::npos);
  }
  const ProgramRun unknown = sheet("--sheet job", "export PAPERSIZE=napkin; ");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.out, kSheetFailed);
  EXPECT_EQ(unknown.err, "ogive: OGIVE.PDF: unknown paper size \"napkin\" (PAPERSIZE, PAPERCONF or /etc/papersize)\n");
}

// Paper so small that the table's type could not be read (below 6 pt) is
// refused, named with its size and the width from which paper works; the
// smallest paper that works still gives a sheet.
TEST_F(SheetTest, PaperOnWhichTheTableCannotBeReadIsRefused) {
  write_file("job/OGIVE.DAT", kExampleJob);
  const std::string works = ", below the 6 pt that can be read; paper from 282 pt (100 mm) wide works, A6 among them\n";
  const struct {
    const char* paper;
    std::string err;  // empty: the sheet is made
  } cases[] = {
      {"a10",
       "ogive: OGIVE.PDF: the paper \"a10\" (74 x 105 pt) is too small for the sheet: its table would be set in "
       "0.0488 pt type" +
           works},
      {"a7",
       "ogive: OGIVE.PDF: the paper \"a7\" (210 x 298 pt) is too small for the sheet: its table would be set in 3.95 "
       "pt type" +
           works},
      {"a6", ""},
  };
  for (const auto& c : cases) {
    std::filesystem::remove("job/OGIVE.PDF");
    const ProgramRun made = sheet("--sheet job", std::string("export PAPERSIZE=") + c.paper + "; ");
    if (c.err.empty()) {
      EXPECT_EQ(made.status, 0) << c.paper << ": " << made.err;
      EXPECT_TRUE(file_exists("job/OGIVE.PDF")) << c.paper;
    } else {
      EXPECT_EQ(made.status, 1) << c.paper;
      EXPECT_EQ(made.out, kSheetFailed) << c.paper;
      EXPECT_EQ(made.err, c.err) << c.paper;
      EXPECT_FALSE(file_exists("job/OGIVE.PDF")) << c.paper;
    }
  }
}

// What the environment says of the paper and the date is checked before it
// is used, and quoted in a failure with its controls escaped and cut to a
// line: PAPERCONF must name a regular file of sane size (a device or a FIFO
// would be read without end), a paper name holding "/" is no paper, and the
// date ends with the year 9999.
TEST_F(SheetTest, ThePaperAndTheDateFromTheEnvironmentAreChecked) {
  write_file("job/OGIVE.DAT", kExampleJob);
  mkfifo("fifo", 0644);
  write_file("huge", std::string(1 << 20, 'a') + "\n");
  write_file("long-line", std::string(1000, 'b') + "\n");
  const std::string paper_hint = " (PAPERSIZE, PAPERCONF or /etc/papersize)\n";
  const struct {
    std::string environment;
    std::string err;  // empty: the sheet is made
  } cases[] = {
      {"export PAPERCONF=/dev/zero; ",
       "ogive: OGIVE.PDF: PAPERCONF names \"/dev/zero\", which is not a regular file\n"},
      {"export PAPERCONF=$PWD/fifo; ",
       "ogive: OGIVE.PDF: PAPERCONF names \"" + dir.path() + "/fifo\", which is not a regular file\n"},
      {"export PAPERCONF=$PWD/huge; ", "ogive: OGIVE.PDF: PAPERCONF names \"" + dir.path() +
                                           "/huge\", which is too large for a paper size (1048577 bytes)\n"},
      {"export PAPERCONF=$PWD/none; ", "ogive: OGIVE.PDF: PAPERCONF names \"" + dir.path() +
                                           "/none\", which cannot be read: No such file or directory\n"},
      {"export PAPERSIZE=$'a4\\e]0;PWNED\\a\\e[2J'; ",
       "ogive: OGIVE.PDF: unknown paper size \"a4\\x1b]0;PWNED\\x07\\x1b[2J\"" + paper_hint},
      {"export PAPERCONF=$PWD/long-line; ",
       "ogive: OGIVE.PDF: unknown paper size \"" + std::string(64, 'b') + "\"… (1000 bytes)" + paper_hint},
      {"export PAPERSIZE=a4/; ", "ogive: OGIVE.PDF: unknown paper size \"a4/\"" + paper_hint},
      {"export PAPERSIZE=/a4; ", "ogive: OGIVE.PDF: unknown paper size \"/a4\"" + paper_hint},
      {"export SOURCE_DATE_EPOCH=253402300799; ", ""},  // 9999-12-31T23:59:59Z
      {"export SOURCE_DATE_EPOCH=253402300800; ",
       "ogive: OGIVE.PDF: SOURCE_DATE_EPOCH is not a number of seconds up to the year 9999: \"253402300800\"\n"},
      {"export SOURCE_DATE_EPOCH=99999999999999999; ",
       "ogive: OGIVE.PDF: SOURCE_DATE_EPOCH is not a number of seconds up to the year 9999: \"99999999999999999\"\n"},
      {"export SOURCE_DATE_EPOCH=$'1\\e[2J'; ",
       "ogive: OGIVE.PDF: SOURCE_DATE_EPOCH is not a number of seconds up to the year 9999: \"1\\x1b[2J\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment);
    std::filesystem::remove("job/OGIVE.PDF");
    const ProgramRun made = sheet("--sheet job", c.environment);
    if (c.err.empty()) {
      EXPECT_EQ(made.status, 0) << made.err;
      EXPECT_NE(tool_output("pdfinfo job/OGIVE.PDF").find("CreationDate:    Fri Dec 31 23:59:59 9999"),
                std::string::npos)
          << tool_output("pdfinfo job/OGIVE.PDF");
    } else {
      EXPECT_EQ(made.status, 1);
      EXPECT_EQ(made.out, kSheetFailed);
      EXPECT_EQ(made.err, c.err);
      EXPECT_FALSE(file_exists("job/OGIVE.PDF"));
    }
  }
}

bool is_black(uint32_t rgb) { return (rgb >> 16) < 64 && ((rgb >> 8) & 0xFF) < 64 && (rgb & 0xFF) < 64; }

// The template's axis is drawn in a middle grey found nowhere else.
bool is_axis_grey(uint32_t rgb) {
  const uint32_t r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return r == g && g == b && r >= 126 && r <= 129;
}

// What a render of a template page measures, in millimetres.
struct TemplateMeasures {
  double bar = 0;             // the longest black run in a row: the scale bar
  double profile_length = 0;  // the black profile's extent along the axis
  double profile_height = 0;  // from the axis to its highest black pixel
};

TemplateMeasures measure_template(const RgbImage& page, double dpi, double radius_mm) {
  TemplateMeasures m;
  const double per_mm = dpi / 25.4;
  int longest = 0, axis_row = -1, axis_pixels = 0;
  for (int y = 0; y < page.height; y++) {
    int run = 0, grey = 0;
    for (int x = 0; x < page.width; x++) {
      run = is_black(page.at(x, y)) ? run + 1 : 0;
      longest = std::max(longest, run);
      grey += is_axis_grey(page.at(x, y));
    }
    if (grey > axis_pixels) axis_pixels = grey, axis_row = y;
  }
  m.bar = longest / per_mm;
  if (axis_row < 0) return m;
  // The profile alone stands between the axis and a millimetre above the
  // ogive's radius (the stock line is red, the notes grey).
  int left = page.width, right = -1, top = axis_row;
  const int highest = std::max(0, axis_row - static_cast<int>((radius_mm + 1) * per_mm));
  for (int y = highest; y < axis_row - 2; y++) {
    for (int x = 0; x < page.width; x++) {
      if (!is_black(page.at(x, y))) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y);
    }
  }
  m.profile_length = (right - left + 1) / per_mm;
  m.profile_height = (axis_row - top) / per_mm;
  return m;
}

// The scale bar's ticks: the black strokes standing just above the bar
// (the first row that holds its longest black run).
int scale_bar_ticks(const RgbImage& page) {
  const auto longest_run = [&](int y, int* first = nullptr) {
    int longest = 0;
    for (int x = 0, run = 0; x < page.width; x++) {
      run = is_black(page.at(x, y)) ? run + 1 : 0;
      if (run > longest && first != nullptr) *first = x - run + 1;
      longest = std::max(longest, run);
    }
    return longest;
  };
  int bar = 0, bar_y = -1;
  for (int y = 0; y < page.height; y++) bar = std::max(bar, longest_run(y));
  int left = 0;
  for (int y = 0; y < page.height && bar_y < 0; y++) {
    if (longest_run(y, &left) == bar) bar_y = y;
  }
  if (bar_y < 5) return -1;
  int ticks = 0;
  for (int x = std::max(0, left - 3), was = 0; x < std::min(page.width, left + bar + 4); x++) {
    const int black = is_black(page.at(x, bar_y - 5));
    ticks += black && !was;
    was = black;
  }
  return ticks;
}

TEST_F(SheetTest, TheTemplateAtTrueSize) {
  const struct {
    const char* unit_option;
    std::string job;
    double bar_mm, length_mm, radius_mm;
    int ticks;  // on the scale bar, both ends among them: every 10 mm, every half inch
  } cases[] = {
      {"--unit mm", job_file("50", "1", "3", "1", "40", "100"), 100, 100, 20, 11},
      {"--unit=in", job_file("2", "0", "0.125", "0.05", "1.6", "4"), 101.6, 101.6, 20.32, 9},
  };
  constexpr double kDpi = 200;
  for (const auto& c : cases) {
    write_file("job/OGIVE.DAT", "Template\n" + c.job);
    const ProgramRun without = sheet("--sheet job");
    ASSERT_EQ(without.status, 0) << without.err;
    const std::string table_pages = tool_output("pdfinfo job/OGIVE.PDF");
    const ProgramRun made = sheet(std::string("--sheet ") + c.unit_option + " job/OGIVE.DAT");
    ASSERT_EQ(made.status, 0) << c.unit_option << ": " << made.out << made.err;
    // One page more than without the template, and that page says so.
    const auto pages = [](const std::string& info) { return std::atoi(info.c_str() + info.find("Pages:") + 6); };
    const int count = pages(tool_output("pdfinfo job/OGIVE.PDF"));
    EXPECT_EQ(made.out, sheet_written(count));
    EXPECT_EQ(count, pages(table_pages) + 1) << c.unit_option;
    const std::string last = std::to_string(count);
    EXPECT_NE(tool_output("pdftotext -f " + last + " -l " + last + " job/OGIVE.PDF -").find("tile A1"),
              std::string::npos);

    tool_output("pdftoppm -png -r 200 -aa no -aaVector no -singlefile -f " + last + " -l " + last +
                " job/OGIVE.PDF template");
    const RgbImage page = load_snapshot("template.png");
    ASSERT_GT(page.width, 0);
    const TemplateMeasures m = measure_template(page, kDpi, c.radius_mm);
    EXPECT_NEAR(m.bar, c.bar_mm, 0.5) << c.unit_option;
    EXPECT_EQ(scale_bar_ticks(page), c.ticks) << c.unit_option;
    EXPECT_NEAR(m.profile_length, c.length_mm, 0.5) << c.unit_option;
    EXPECT_NEAR(m.profile_height, c.radius_mm, 0.5) << c.unit_option;
  }
}

// Blue: the join colour of the tiles' edges and marks.
bool is_join_blue(uint32_t rgb) { return (rgb & 0xFF) > 180 && (rgb >> 16) < 60 && ((rgb >> 8) & 0xFF) < 110; }

TEST_F(SheetTest, ALongTemplateIsTiledWithMarksToJoinThem) {
  const struct {
    const char* what;
    std::string job;
    int table_pages;
    std::vector<std::string> tiles;
  } cases[] = {
      // 410 mm with its margins: three tiles of A4 across, one down.
      {"three across",
       job_file("220", "1", "5", "10", "200", "400"),
       2,
       {"tile A1, column A of C, row 1 of 1", "tile B1, column B of C, row 1 of 1",
        "tile C1, column C of C, row 1 of 1"}},
      {"two across",
       job_file("250", "1", "5", "10", "200", "250"),
       2,
       {"tile A1, column A of B, row 1 of 1", "tile B1, column B of B, row 1 of 1"}},
      // A stock taller than a page: the second row's tile holds the rest.
      {"two down",
       job_file("600", "1", "5", "10", "500", "100"),
       1,
       {"tile A1, column A of A, row 1 of 2", "tile A2, column A of A, row 2 of 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_file("job/OGIVE.DAT", "Long\n" + c.job);
    const ProgramRun made = sheet("--sheet --unit mm job");
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    const std::vector<std::string> pages = pages_of(tool_output("pdftotext -layout job/OGIVE.PDF -"));
    const int count = c.table_pages + static_cast<int>(c.tiles.size());
    ASSERT_EQ(static_cast<int>(pages.size()), count);
    for (size_t k = 0; k < c.tiles.size(); k++) {
      const int page = c.table_pages + static_cast<int>(k) + 1;
      const std::string n = std::to_string(page);
      EXPECT_NE(pages[page - 1].find(c.tiles[k]), std::string::npos) << pages[page - 1];
      EXPECT_NE(pages[page - 1].find("page " + n + " of " + std::to_string(count)), std::string::npos)
          << pages[page - 1];
      tool_output("pdftoppm -png -r 50 -aa no -aaVector no -singlefile -f " + n + " -l " + n + " job/OGIVE.PDF tile");
      const RgbImage tile = load_snapshot("tile.png");
      ASSERT_GT(tile.width, 0);
      // Below the header and the caption, above the scale bar: the drawing.
      int blue = 0, black = 0;
      for (int y = tile.height * 15 / 100; y < tile.height * 85 / 100; y++) {
        for (int x = 0; x < tile.width; x++) blue += is_join_blue(tile.at(x, y)), black += is_black(tile.at(x, y));
      }
      EXPECT_GT(blue, 200) << "no join marks on " << c.tiles[k];
      EXPECT_GT(black, 100) << "no profile on " << c.tiles[k];
    }
  }
}

TEST_F(SheetTest, RefusedJobsWriteNoSheet) {
  const struct {
    const char* what;
    std::string job;  // empty for no OGIVE.DAT
    std::string out;
  } cases[] = {
      {"no job file", "", "FAILED TO OPEN DATA FILE: job/OGIVE.DAT\n"},
      {"no ogive diameter", job_file("1", "1", "0.1", "0.1", "0", "1"),
       "INVALID JOB IN DATA FILE: ogdiam = 0: the ogive needs a diameter (see ogive --check)\n"},
      {"a step that moves nothing", job_file("1", "1", "0.1", "1e-12", "0.75", "1"),
       "INVALID JOB IN DATA FILE: dxd = 1e-12 is too small to move the tool in single precision (see ogive "
       "--check)\n"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove("job/OGIVE.DAT");
    if (!c.job.empty()) write_file("job/OGIVE.DAT", c.job);
    write_file("job/OGIVE.PDF", kOlderSheet);
    const ProgramRun made = sheet("--sheet --unit mm job");
    EXPECT_EQ(made.status, 1) << c.what;
    EXPECT_EQ(made.out, c.out) << c.what;
    EXPECT_EQ(read_file("job/OGIVE.PDF"), kOlderSheet) << c.what;
    const std::vector<std::string> expected_files =
        c.job.empty() ? std::vector<std::string>{"OGIVE.PDF"} : std::vector<std::string>{"OGIVE.DAT", "OGIVE.PDF"};
    EXPECT_EQ(files_in_job(), expected_files) << c.what;
    // The same message and status as a run of the job (started in its
    // folder, so the job file is named without one).
    const ProgramRun run = run_of(c.job);
    EXPECT_EQ(run.status, made.status) << c.what;
    std::string out = made.out;
    if (const size_t at = out.find("job/"); at != std::string::npos) out.erase(at, 4);
    EXPECT_EQ(run.out, out) << c.what;
  }
}

// OGIVE.PDF and the job one file (a link either way, or a second name):
// the sheet would replace the job, so it is refused as the report is, and
// both stay as they were.
TEST_F(SheetTest, ASheetThatWouldReplaceTheJobIsRefused) {
  const struct {
    const char* links;  // run in the job's folder, which holds OGIVE.DAT or the job as OGIVE.PDF
    const char* job_file;
  } cases[] = {
      {"ln -s OGIVE.PDF OGIVE.DAT", "OGIVE.PDF"},
      {"ln -s OGIVE.DAT OGIVE.PDF", "OGIVE.DAT"},
      {"ln OGIVE.DAT OGIVE.PDF", "OGIVE.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.links);
    std::filesystem::remove_all("job");
    mkdir("job", 0755);
    write_file(std::string("job/") + c.job_file, kExampleJob);
    ASSERT_EQ(std::system((std::string("cd job && ") + c.links).c_str()), 0);
    const ProgramRun made = sheet("--sheet job");
    EXPECT_EQ(made.status, 1);
    EXPECT_EQ(made.out, kSheetFailed);
    EXPECT_EQ(made.err, "ogive: OGIVE.PDF is the same file as OGIVE.DAT\n");
    EXPECT_EQ(read_file("job/OGIVE.DAT"), kExampleJob);
    EXPECT_EQ(read_file("job/OGIVE.PDF"), kExampleJob);
  }
}

TEST_F(SheetTest, UsageErrorsWriteNoSheet) {
  write_file("job/OGIVE.DAT", kExampleJob);
  const struct {
    const char* args;
    const char* error;
  } cases[] = {
      {"--sheet --unit cm job", "unknown unit: cm (mm, in or locale)"},
      {"--sheet --unit=feet job", "unknown unit: feet (mm, in or locale)"},
      {"--sheet job --unit", "--unit needs a unit: mm, in or locale"},
      {"--sheet --unit= job", "--unit needs a unit: mm, in or locale"},
      {"--unit mm job", "--unit goes with --sheet"},
      {"--check --unit in job", "--unit goes with --sheet"},
      {"--check --sheet job", "--check and --sheet go alone"},
      {"--sheet --check job", "--check and --sheet go alone"},
  };
  for (const auto& c : cases) {
    write_file("job/OGIVE.PDF", kOlderSheet);
    const ProgramRun made = sheet(c.args);
    EXPECT_EQ(made.status, 2) << c.args;
    EXPECT_EQ(made.out, "") << c.args;
    EXPECT_EQ(made.err.rfind("ogive: " + std::string(c.error) + "\nusage: ogive", 0), 0u) << c.args << ": " << made.err;
    EXPECT_EQ(read_file("job/OGIVE.PDF"), kOlderSheet) << c.args;
    EXPECT_EQ(files_in_job(), (std::vector<std::string>{"OGIVE.DAT", "OGIVE.PDF"})) << c.args;
  }
}

// A file system of 100 KiB mounted on folder, in a mount namespace of this
// process's own (which the programs it starts share), so that nothing stays
// mounted should the test die. False where mounting is not allowed (no
// root, a container that forbids it): the caller then leaves its case out.
bool small_file_system_on(const char* folder) {
  static const bool own_namespace =
      unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return own_namespace && mount("tmpfs", folder, "tmpfs", 0, "size=100k") == 0;
}

TEST_F(SheetTest, ASheetThatCannotBeWrittenLeavesTheOlderOne) {
  write_file("job/OGIVE.DAT", kExampleJob);
  const bool permissions = programs_started_without_permission_override();
  const struct {
    const char* what;
    const char* shell_first;
    std::string err;
  } cases[] = {
      {"a folder named OGIVE.PDF", "", "ogive: OGIVE.PDF: Is a directory\n"},
      {"a file size limit", "ulimit -f 8; ", "ogive: OGIVE.PDF: File too large\n"},
      // A long job's sheet (some 130 KB) meets the limit while it is being written, not at its end.
      {"a file size limit reached mid-write", "ulimit -f 70; ", "ogive: OGIVE.PDF: File too large\n"},
      {"a folder that cannot be written", "",
       "ogive: OGIVE.PDF: cannot create a file in this folder: Permission denied\n"},
      // The same long job's sheet on a file system with room for some 90 KB.
      {"a full file system mid-write", "", "ogive: OGIVE.PDF: No space left on device\n"},
  };
  for (const auto& c : cases) {
    const std::string what = c.what;
    if (what == "a folder that cannot be written" && !permissions) continue;
    const bool long_job = what == "a file size limit reached mid-write" || what == "a full file system mid-write";
    if (what == "a full file system mid-write" && !small_file_system_on("job")) {
      std::cout << "not tried here, as no file system can be mounted: " << what << "\n";
      continue;
    }
    std::filesystem::remove_all("job/OGIVE.PDF");
    if (what == "a folder named OGIVE.PDF") {
      mkdir("job/OGIVE.PDF", 0755);
    } else {
      write_file("job/OGIVE.PDF", kOlderSheet);
    }
    if (what == "a folder that cannot be written") chmod("job", 0555);
    std::string job = kExampleJob;
    if (long_job) job.replace(job.find("dxd = 0.1"), 9, "dxd = 0.0005");
    write_file("job/OGIVE.DAT", job);
    const ProgramRun made = sheet("--sheet --unit mm job", c.shell_first);
    chmod("job", 0755);
    EXPECT_EQ(made.status, 1) << c.what;
    EXPECT_EQ(made.out, kSheetFailed) << c.what;
    EXPECT_EQ(made.err, c.err) << c.what;
    if (what == "a folder named OGIVE.PDF") {
      EXPECT_TRUE(std::filesystem::is_directory("job/OGIVE.PDF")) << c.what;
    } else {
      EXPECT_EQ(read_file("job/OGIVE.PDF"), kOlderSheet) << c.what;
    }
    EXPECT_EQ(files_in_job(), (std::vector<std::string>{"OGIVE.DAT", "OGIVE.PDF"})) << c.what;
    if (what == "a full file system mid-write") {
      EXPECT_EQ(umount("job"), 0) << std::strerror(errno);
    }
  }
}

// The sheet is a new file like any other: it takes the mode the umask
// leaves of 0666, so that a shop's shared folder can read it.
TEST_F(SheetTest, TheSheetTakesTheModeOfAnyNewFile) {
  write_file("job/OGIVE.DAT", kExampleJob);
  const struct {
    const char* umask;
    mode_t mode;
  } cases[] = {{"022", 0644}, {"002", 0664}, {"077", 0600}};
  for (const auto& c : cases) {
    std::filesystem::remove("job/OGIVE.PDF");
    const ProgramRun made = sheet("--sheet job", std::string("umask ") + c.umask + "; ");
    ASSERT_EQ(made.status, 0) << c.umask << ": " << made.err;
    struct stat st {};
    ASSERT_EQ(stat("job/OGIVE.PDF", &st), 0) << c.umask;
    EXPECT_EQ(st.st_mode & 07777, c.mode) << c.umask;
  }
}

// The date on every page: today's, or the one SOURCE_DATE_EPOCH gives for a
// sheet made again the same, in UTC whatever the time zone; a value that is
// not a whole number of seconds is refused rather than read in part.
TEST_F(SheetTest, TheSheetsDateIsTheReproducibleOneInUtcAndABadOneIsRefused) {
  write_file("job/OGIVE.DAT", kExampleJob);
  const struct {
    const char* environment;
    const char* day;  // on the page; nullptr: refused
  } cases[] = {
      {"", "1970-01-02"},
      {"export TZ=America/Los_Angeles; ", "1970-01-02"},
      {"export TZ=Pacific/Kiritimati SOURCE_DATE_EPOCH=86399; ", "1970-01-01"},
      {"export SOURCE_DATE_EPOCH=86400x; ", nullptr},
      {"export SOURCE_DATE_EPOCH=; ", nullptr},
      {"export SOURCE_DATE_EPOCH=-1; ", nullptr},
      {"export SOURCE_DATE_EPOCH=' 86400'x; ", nullptr},
  };
  for (const auto& c : cases) {
    std::filesystem::remove("job/OGIVE.PDF");
    const ProgramRun made = sheet("--sheet job", c.environment);
    if (c.day == nullptr) {
      EXPECT_EQ(made.status, 1) << c.environment;
      EXPECT_EQ(made.out, kSheetFailed) << c.environment;
      EXPECT_NE(made.err.find("SOURCE_DATE_EPOCH"), std::string::npos) << c.environment << made.err;
      EXPECT_FALSE(file_exists("job/OGIVE.PDF")) << c.environment;
      continue;
    }
    ASSERT_EQ(made.status, 0) << c.environment << made.err;
    EXPECT_NE(tool_output("pdftotext job/OGIVE.PDF -").find(c.day), std::string::npos) << c.environment;
  }
}

// A request to end while a long sheet is written: the temporary file goes,
// the older sheet stays, and the program then ends by the signal (the shell
// sees 128 + its number), as a run does. A second request ends the program
// at once; the temporary file goes all the same.
// Shell text for a sheet started in the background as $limit (the time
// limit's process): finds the program, its child, as $program, and waits
// for up to a minute until the file it writes in job/ (unnamed or not) has
// grown past its first blocks.
const std::string kOnceTheSheetGrows =
    "for _ in $(seq 600); do "
    "program=$(grep -l \"^PPid:[[:space:]]*$limit$\" /proc/[0-9]*/status 2>/dev/null); "
    "program=${program#/proc/}; program=${program%/status}; "
    "size=0; for fd in /proc/$program/fd/*; do case $(readlink $fd) in */job/*) "
    "size=$(stat -L -c %s $fd 2>/dev/null || echo 0);; esac; done; "
    "[ -n \"$program\" ] && [ \"$size\" -gt 200000 ] && break; sleep 0.1; done; ";

TEST_F(SheetTest, AnEndRequestStopsTheSheetWithNothingLeft) {
  // 200,000 passes: some six thousand pages, seconds of work.
  write_file("job/OGIVE.DAT", job_file("1.0", "1", "0.1", "0.000005", "0.75", "1.0"));
  // Two requests of different kinds cannot merge into one.
  const struct {
    const char* signals;
    int status;
    const char* out;
    const char* err;
  } cases[] = {
      {"TERM", 128 + 15, "FAILED TO WRITE SHEET FILE: OGIVE.PDF\n", "ogive: OGIVE.PDF: interrupted\n"},
      {"INT", 128 + 2, "FAILED TO WRITE SHEET FILE: OGIVE.PDF\n", "ogive: OGIVE.PDF: interrupted\n"},
      {"HUP", 128 + 1, "FAILED TO WRITE SHEET FILE: OGIVE.PDF\n", "ogive: OGIVE.PDF: interrupted\n"},
      {"TERM INT", 128 + 15, "", ""},
  };
  for (const auto& c : cases) {
    write_file("job/OGIVE.PDF", kOlderSheet);
    // The requests go to the program (the child of the time limit) once
    // the temporary file has grown past its first blocks, waited for up to
    // a minute.
    // Two requests are sent while the program is stopped, so that both wait
    // when it goes on: Linux hands the lower-numbered one over first (INT,
    // the first request), and the other (TERM) is the second, which ends
    // the program at once by itself, however busy the machine.
    std::string requests;
    for (const std::string& signal : words(c.signals)) requests += "kill -" + signal + " $program; ";
    // The stop is waited for (the process state T): a request sent before it
    // takes hold could be handed over ahead of it.
    if (words(c.signals).size() > 1) {
      requests =
          "kill -STOP $program; for _ in $(seq 6000); do "
          "[ \"$(awk '{print $3}' /proc/$program/stat)\" = T ] && break; sleep 0.01; done; " +
          requests + "kill -CONT $program; ";
    }
    const ProgramRun made = sheet("--sheet job & limit=$!; " + kOnceTheSheetGrows + requests + "wait $limit");
    const std::string what = c.signals;
    EXPECT_EQ(made.status, c.status) << what << ": " << made.out << made.err;
    EXPECT_EQ(made.out, c.out) << what;
    EXPECT_EQ(made.err.rfind(c.err, 0), 0u) << what << ": " << made.err;
    EXPECT_EQ(read_file("job/OGIVE.PDF"), kOlderSheet) << what;
    EXPECT_EQ(files_in_job(), (std::vector<std::string>{"OGIVE.DAT", "OGIVE.PDF"})) << what;
  }
}

// Ctrl-C while the template's pages are made (a short table, a template of
// thousands of tiles) stops the sheet between two of them as in the table.
TEST_F(SheetTest, AnEndRequestStopsTheTemplatesPagesToo) {
  write_file("job/OGIVE.DAT", job_file("220", "1", "5", "50000", "200", "1600000"));
  write_file("job/OGIVE.PDF", kOlderSheet);
  const ProgramRun made =
      sheet("--sheet --unit mm job & limit=$!; " + kOnceTheSheetGrows + "kill -INT $program; wait $limit");
  EXPECT_EQ(made.status, 128 + 2) << made.out << made.err;
  EXPECT_EQ(made.out, "FAILED TO WRITE SHEET FILE: OGIVE.PDF\n");
  EXPECT_EQ(made.err, "ogive: OGIVE.PDF: interrupted\n");
  EXPECT_EQ(read_file("job/OGIVE.PDF"), kOlderSheet);
  EXPECT_EQ(files_in_job(), (std::vector<std::string>{"OGIVE.DAT", "OGIVE.PDF"}));
}

// Killed half way (SIGKILL, no handler runs), a sheet leaves nothing in
// the folder: it is written as an unnamed file. A temporary sheet that a
// killed run left where the file system has no unnamed files (of the
// name's pattern, older than this run) goes when the next sheet succeeds;
// other files stay.
TEST_F(SheetTest, AKilledSheetLeavesNothingBehind) {
  write_file("job/OGIVE.DAT", job_file("1.0", "1", "0.1", "0.000005", "0.75", "1.0"));
  write_file("job/OGIVE.PDF", kOlderSheet);
  const ProgramRun killed = sheet("--sheet job & limit=$!; " + kOnceTheSheetGrows + "kill -KILL $program; wait $limit");
  EXPECT_EQ(killed.status, 128 + 9) << killed.out << killed.err;
  EXPECT_EQ(read_file("job/OGIVE.PDF"), kOlderSheet);
  EXPECT_EQ(files_in_job(), (std::vector<std::string>{"OGIVE.DAT", "OGIVE.PDF"}));

  write_file("job/OGIVE.DAT", kExampleJob);
  for (const char* name : {".OGIVE.PDF.Stale1", ".OGIVE.PDF.Fresh2", ".OGIVE.PDF.longer7", ".OGIVE.PDF.a-b_c1"}) {
    write_file(std::string("job/") + name, "half a sheet");
  }
  // Left an hour ago, and one that is not older than the run (the clock
  // set back, or another run's).
  ASSERT_EQ(std::system("touch -d '1 hour ago' job/.OGIVE.PDF.Stale1 job/.OGIVE.PDF.longer7 job/.OGIVE.PDF.a-b_c1 && "
                        "touch -d '1 hour' job/.OGIVE.PDF.Fresh2"),
            0);
  const ProgramRun made = sheet("--sheet job");
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(files_in_job(), (std::vector<std::string>{".OGIVE.PDF.Fresh2", ".OGIVE.PDF.a-b_c1", ".OGIVE.PDF.longer7",
                                                      "OGIVE.DAT", "OGIVE.PDF"}));
}

TEST_F(SheetTest, ATemplateThatWouldNotEndIsRefused) {
  // A kilometre-long ogive, as millimetres.
  write_file("job/OGIVE.DAT", job_file("300000", "1", "1000", "1000", "200000", "1000000"));
  const ProgramRun made = sheet("--sheet --unit mm job");
  EXPECT_EQ(made.status, 1);
  EXPECT_EQ(made.out, kSheetFailed);
  EXPECT_EQ(made.err.rfind("ogive: OGIVE.PDF: the full-size template in mm would take ", 0), 0u) << made.err;
  EXPECT_EQ(files_in_job(), std::vector<std::string>{"OGIVE.DAT"});
  // Without the template the same job makes its sheet.
  EXPECT_EQ(sheet("--sheet job").status, 0);
}

TEST_F(SheetTest, TheTitleIsTheFirstLineOfFreeText) {
  const struct {
    std::string free_text;
    std::string title;  // as pdftotext gives it
  } cases[] = {
      {"Nose cone, 2nd try\nmore notes\n", "Nose cone, 2nd try"},
      {"\n   \nAfter blank lines\n", "After blank lines"},
      // Bytes that are not UTF-8 (a DOS code page, say) and a control
      // character.
      {"Caf\xe9 \xff\x01job\n", "Caf\uFFFD \uFFFD job"},
      {"", "(OGIVE.DAT has no title line)"},
  };
  for (const auto& c : cases) {
    write_file("job/OGIVE.DAT", c.free_text + job_file("1.0", "1", "0.1", "0.1", "0.75", "1.0"));
    const ProgramRun made = sheet("--sheet job");
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    const std::string text = tool_output("pdftotext job/OGIVE.PDF -");
    EXPECT_EQ(text.rfind(c.title + "\n", 0), 0u) << text.substr(0, 80);
  }
}

// Page 1's text with its white space (line ends, no-break spaces) as single
// spaces.
std::string first_page_words(const std::string& text) {
  const std::string before_feed = text.substr(0, text.find('\f'));
  std::string page;
  for (size_t at = 0; at < before_feed.size(); at++) {
    const bool no_break_space = before_feed.compare(at, 2, "\u00a0") == 0;
    page += no_break_space ? ' ' : before_feed[at];
    if (no_break_space) at++;
  }
  std::string flat;
  for (const std::string& word : words(page)) {
    if (!flat.empty()) flat += ' ';
    flat += word;
  }
  return flat;
}

// The values in words beside their keys, each length with the unit the
// command line gives (the column heads too), and the caliber to 4 digits.
TEST_F(SheetTest, TheJobInWordsWithItsUnit) {
  write_file("job/OGIVE.DAT", "Words\n" + job_file("40", "1", "3", "0.5", "30", "100"));
  const struct {
    const char* option;
    std::vector<std::string> found;
  } cases[] = {
      {"",
       {"stock diameter (ds) 40 ", "flat tool (toolt 1), 3 wide (wt)", "axial step (dxd) 0.5 ",
        "ogive diameter (ogdiam) 30 ", "ogive length (oglength) 100 ", "caliber 3.333 ", "passes 201",
        "Lengths in the job's own unit.", "pass c d doc"}},
      {"--unit mm ",
       {"stock diameter (ds) 40 mm", "flat tool (toolt 1), 3 mm wide (wt)", "axial step (dxd) 0.5 mm",
        "ogive diameter (ogdiam) 30 mm", "ogive length (oglength) 100 mm", "caliber 3.333 ",
        "Lengths in millimetres (mm).", "pass c (mm) d (mm) doc (mm)"}},
      {"--unit in ",
       {"stock diameter (ds) 40 in", "flat tool (toolt 1), 3 in wide (wt)", "axial step (dxd) 0.5 in",
        "Lengths in inches (in).", "pass c (in) d (in) doc (in)"}},
  };
  for (const auto& c : cases) {
    const ProgramRun made = sheet(std::string("--sheet ") + c.option + "job");
    ASSERT_EQ(made.status, 0) << c.option << made.out << made.err;
    const std::string page = first_page_words(tool_output("pdftotext job/OGIVE.PDF -"));
    for (const std::string& text : c.found)
      EXPECT_NE(page.find(text), std::string::npos) << c.option << text << "\n" << page;
    if (*c.option == '\0') {
      EXPECT_EQ(page.find(" mm"), std::string::npos) << page;
    }
  }
}

// --unit locale: the unit of LC_MEASUREMENT, inches for the US (a locale
// built in the scratch folder (a path, not the system archive), as few
// machines have it installed), millimetres elsewhere.
TEST_F(SheetTest, TheLocalesUnit) {
  write_file("job/OGIVE.DAT", "Words\n" + job_file("40", "1", "3", "0.5", "30", "100"));
  const bool us_built = std::system("localedef -i en_US -f UTF-8 ./us.UTF-8 >/dev/null 2>&1") == 0;
  const struct {
    const char* environment;
    const char* words;
  } cases[] = {
      {"unset LC_ALL LC_MEASUREMENT LANG; ", "Lengths in millimetres (mm)."},
      {"unset LC_ALL; export LC_MEASUREMENT=C; ", "Lengths in millimetres (mm)."},
      {"unset LC_ALL; export LOCPATH=$PWD LC_MEASUREMENT=us.UTF-8; ", "Lengths in inches (in)."},
  };
  for (const auto& c : cases) {
    if (!us_built && std::string(c.words).find("inches") != std::string::npos) continue;
    const ProgramRun made = sheet("--sheet --unit locale job", c.environment);
    ASSERT_EQ(made.status, 0) << c.environment << made.out << made.err;
    EXPECT_NE(first_page_words(tool_output("pdftotext job/OGIVE.PDF -")).find(c.words), std::string::npos)
        << c.environment;
  }
  // Without the locale sources (Debian package: locales) only the metric
  // cases ran.
  if (!us_built) std::printf("note: en_US could not be built: the inch case was left out\n");
}

// A job with lines that --check flags, or that makes no pass, says so on
// page 1 in a framed note naming each line.
TEST_F(SheetTest, TheFirstPageNamesTheFlaggedLines) {
  write_file("job/OGIVE.DAT",
             "STARTOFDATA\nwt = 0.1\ntoolt = 1 ; HSS blade, low speeds\ndxd = 0.1\n"
             "ogdiam = 0.75\nDXD = 2\noglength = -1\n");
  const ProgramRun made = sheet("--sheet job");
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  const std::string page = first_page_words(tool_output("pdftotext job/OGIVE.PDF -"));
  EXPECT_NE(page.find("Note 2 lines of OGIVE.DAT may not mean what they seem: line 3 \"toolt = 1 ; HSS blade, low "
                      "speeds\" sets ds line 6 \"DXD = 2\" is not read Run ogive --check. The job makes no pass: "
                      "oglength is -1."),
            std::string::npos)
      << page;
  write_file("job/OGIVE.DAT", kExampleJob);
  ASSERT_EQ(sheet("--sheet job").status, 0);
  EXPECT_EQ(first_page_words(tool_output("pdftotext job/OGIVE.PDF -")).find("Note"), std::string::npos);
}

// A long job on A4: the later pages hold the table in column groups side
// by side, every row with its tick box, so 12,000 passes take at most 200
// pages (121: 14 rows on page 1, 100 on each next one).
TEST_F(SheetTest, ALongJobInColumnGroups) {
  write_file("job/OGIVE.DAT", "Long\n" + job_file("40", "1", "3", "0.01", "30", "120"));
  const ProgramRun made = sheet("--sheet job");
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  const std::string info = tool_output("pdfinfo job/OGIVE.PDF");
  const int pages = std::atoi(info.c_str() + info.find("Pages:") + 6);
  EXPECT_LE(pages, 200);
  EXPECT_EQ(pages, 121);
  EXPECT_EQ(made.out, sheet_written(pages));
  const std::string page_two = tool_output("pdftotext -layout -f 2 -l 2 job/OGIVE.PDF -");
  EXPECT_EQ(sheet_rows(page_two).size(), 100u);
  EXPECT_TRUE(has_line_starting(page_two, {"pass", "c", "d", "doc", "done", "pass", "c", "d", "doc", "done"}));
}

// The labels on page 1's preview stand whole inside it and apart: on a
// slender job the screen's label rows are closer than a label is high, and
// "x=0" at the end face would run past the picture's right edge.
// A job deep in folders: its folder's name is cut at its start ("…" and the
// folders nearest the job), and ends before the date beside it.
TEST_F(SheetTest, ADeepFoldersNameStopsShortOfTheDate) {
  std::string deep = "job";
  for (int k = 0; k < 30; k++) deep += "/a_folder_of_the_shop_" + std::to_string(k);
  std::filesystem::create_directories(deep);
  write_file(deep + "/OGIVE.DAT", kExampleJob);
  ASSERT_EQ(sheet("--sheet " + deep).status, 0);
  const std::string boxes = tool_output("pdftotext -bbox -f 1 -l 1 " + deep + "/OGIVE.PDF -");
  const auto attribute = [&](size_t word, const char* name) {
    const size_t v = boxes.find(std::string(name) + "=\"", word) + std::strlen(name) + 2;
    return std::atof(boxes.c_str() + v);
  };
  const size_t date = boxes.rfind("<word", boxes.find(">1970-01-02</word>"));
  ASSERT_NE(date, std::string::npos) << boxes;
  EXPECT_NE(boxes.find("a_folder_of_the_shop_29"), std::string::npos);
  EXPECT_EQ(boxes.find("a_folder_of_the_shop_0/"), std::string::npos);  // cut at its start
  const double date_left = attribute(date, "xMin"), date_top = attribute(date, "yMin");
  for (size_t word = boxes.find("<word"); word != std::string::npos; word = boxes.find("<word", word + 1)) {
    if (word == date || std::abs(attribute(word, "yMin") - date_top) > 3) continue;  // another line
    EXPECT_LT(attribute(word, "xMax"), date_left) << boxes.substr(word, boxes.find("</word>", word) - word);
  }
}

TEST_F(SheetTest, ThePreviewsLabelsNeitherOverlapNorAreCut) {
  write_file("job/OGIVE.DAT", "Slim\n" + job_file("1", "1", "0.1", "0.5", "0.75", "20"));
  ASSERT_EQ(sheet("--sheet job").status, 0);
  const std::string boxes = tool_output("pdftotext -bbox -f 1 -l 1 job/OGIVE.PDF -");
  // The first word's box of each label, from pdftotext's word boxes.
  struct WordBox {
    double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  };
  const auto first_box = [&](const std::string& word) {
    WordBox box;
    const size_t at = boxes.find("\">" + word + "</word>");
    if (at == std::string::npos) return box;
    const size_t start = boxes.rfind("<word", at);
    const auto value = [&](const char* name) {
      const size_t v = boxes.find(std::string(name) + "=\"", start) + std::strlen(name) + 2;
      return std::atof(boxes.c_str() + v);
    };
    return WordBox{value("xMin"), value("yMin"), value("xMax"), value("yMax")};
  };
  const WordBox labels[] = {first_box("stock"), first_box("tool"), first_box("axial")};
  for (int k = 0; k < 3; k++) {
    ASSERT_GT(labels[k].y_max, 0) << k;
    if (k > 0) {
      EXPECT_LE(labels[k - 1].y_max, labels[k].y_min + 0.5) << k;
    }
  }
  const SheetBox preview = sheet_layout(kA4Width, kA4Height).preview;
  const WordBox end_face = first_box("x=0");
  ASSERT_GT(end_face.x_max, 0);
  EXPECT_LE(end_face.x_max, preview.right());
  EXPECT_GE(end_face.x_min, preview.x);
}

// On paper the preview is dark lines on white: page 1 of a job of many
// passes (the table full, the tools close together) takes little ink.
TEST_F(SheetTest, TheFirstPageTakesLittleInk) {
  for (const char* job : {kExampleJob,
                          "Fine\nSTARTOFDATA\nds = 1\ntoolt = 0\nwt = 0.1\ndxd = 0.01\n"
                          "ogdiam = 0.75\noglength = 1\n"}) {
    write_file("job/OGIVE.DAT", job);
    ASSERT_EQ(sheet("--sheet job").status, 0);
    tool_output("pdftoppm -gray -r 50 -singlefile -f 1 -l 1 job/OGIVE.PDF grey");
    const std::string pgm = read_file("grey.pgm");
    // "P5\nW H\n255\n" and one byte a pixel, 0 black.
    std::istringstream head(pgm);
    std::string magic;
    int width = 0, height = 0, top = 0;
    head >> magic >> width >> height >> top;
    ASSERT_EQ(magic, "P5");
    const size_t start = static_cast<size_t>(head.tellg()) + 1;
    ASSERT_EQ(pgm.size() - start, static_cast<size_t>(width) * height);
    double ink = 0;
    for (size_t k = start; k < pgm.size(); k++) ink += (255 - static_cast<unsigned char>(pgm[k])) / 255.0;
    EXPECT_LE(ink / (static_cast<double>(width) * height), 0.15) << job;
  }
}

// Where each tool drawn in page 1's preview starts (its first point: a flat
// tool's top left corner, a round one's rightmost point), in the order
// drawn, from poppler's SVG of the page: the tools are the paths in the
// yellow of the screen's tools darkened for paper (red and green equal, not
// black, blue well below them), each figure one "M x y" followed by lines
// or curves.
std::vector<std::pair<double, double>> tools_on_page_one(const std::string& pdf) {
  tool_output("pdftocairo -svg -f 1 -l 1 " + pdf + " page.svg");
  const std::string svg = read_file("page.svg");
  std::vector<std::pair<double, double>> starts;
  for (size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1)) {
    const size_t end = svg.find("/>", at), colour = svg.find("stroke:rgb(", at);
    if (colour > end) continue;
    double r = 0, g = 0, b = 0;
    if (std::sscanf(svg.c_str() + colour, "stroke:rgb(%lf%%,%lf%%,%lf%%)", &r, &g, &b) != 3) continue;
    if (r == 0 || r != g || b > r / 2) continue;
    const size_t d = svg.find(" d=\"", at) + 4;
    std::istringstream path(svg.substr(d, svg.find('"', d) - d));
    std::string word, next;
    double x = 0, y = 0;
    while (path >> word) {
      if (word == "M" && path >> x >> y >> next && (next == "L" || next == "C")) starts.emplace_back(x, y);
    }
  }
  return starts;
}

// The preview draws the tool at every pass, as the screen does; only a
// tool that a printer could not tell from the last one drawn (every figure
// within 0.02 pt of it) is left out, so that a fine job's million tools do
// not make a huge page. Passes 1 pt and 0.05 pt apart on A4's preview: each
// tool drawn, flat or round; passes 0.002 pt apart: no tool drawn within
// 0.02 pt of the one drawn before it, and still one at least every 0.1 pt of
// the way.
TEST_F(SheetTest, ThePreviewDrawsEveryToolAPrinterCanTellApart) {
  const struct {
    const char* toolt;
    const char* dxd;        // on A4's preview, 98 pt a unit of the job
    bool every_pass_drawn;  // else the passes stand closer than a printer's dot
  } cases[] = {
      {"1", "0.01", true},   {"0", "0.01", true},     {"1", "0.0005", true},
      {"0", "0.0005", true}, {"1", "0.00002", false}, {"0", "0.00002", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("toolt ") + c.toolt + ", dxd " + c.dxd);
    const std::string job = "Fine\n" + job_file("1", c.toolt, "0.1", c.dxd, "0.75", "1");
    write_file("job/OGIVE.DAT", job);
    ASSERT_EQ(sheet("--sheet job").status, 0);
    std::string report;
    ASSERT_EQ(run_of(job, &report).status, 0);
    const size_t passes = report_rows(report).size();
    const std::vector<std::pair<double, double>> tools = tools_on_page_one("job/OGIVE.PDF");
    if (c.every_pass_drawn) {
      EXPECT_EQ(tools.size(), passes);
      continue;
    }
    ASSERT_GT(tools.size(), 1u);
    EXPECT_LT(tools.size(), passes / 4);
    for (size_t k = 1; k < tools.size(); k++) {
      const double apart =
          std::max(std::abs(tools[k].first - tools[k - 1].first), std::abs(tools[k].second - tools[k - 1].second));
      // Each point is kept to 1/256 pt twice: by cairo writing the sheet,
      // and by poppler's cairo writing the SVG.
      EXPECT_GE(apart, 0.02 - 2.0 / 256) << "tool " << k;
      EXPECT_LT(apart, 0.1) << "tool " << k;
    }
  }
}

// A job of another nose shape names it beside the values, and its template
// draws that shape: the profile's middle at six distances from the tip
// against the radius worked apart (the formula in double precision by a
// separate script), at 10 pixels a millimetre. A tangent ogive's sheet
// names no shape.
TEST_F(SheetTest, TheShapeIsNamedAndItsTemplateDrawsIt) {
  const struct {
    const char* line;
    const char* named;  // as pdftotext gives it
    double radii[6];    // at 2, 5, 25, 50, 75 and 95 mm from the tip
  } cases[] = {
      {"secant 60", "shape: secant ogive, ρ = 60", {4.7240, 10.2704, 30.2402, 38.6699, 35.9705, 24.7592}},
      {"elliptical", "shape: ellipse", {3.9799, 6.2450, 13.2288, 17.3205, 19.3649, 19.9750}},
      {"power 0.5", "shape: power series, n = 0.5", {2.8284, 4.4721, 10.0000, 14.1421, 17.3205, 19.4936}},
      {"vonkarman", "shape: von Kármán", {1.3817, 2.7344, 8.8431, 14.1421, 17.9388, 19.8122}},
  };
  constexpr double kPerMm = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string job = job_file("100", "1", "3", "1", "40", "100");
    job.insert(job.find("ENDOFDATA"), std::string("shape = ") + c.line + "\n");
    write_file("job/OGIVE.DAT", "Shaped\n" + job);
    const ProgramRun made = sheet("--sheet --unit mm job");
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    EXPECT_NE(tool_output("pdftotext -f 1 -l 1 job/OGIVE.PDF -").find(std::string(c.named) + "\n"), std::string::npos);
    const std::string info = tool_output("pdfinfo job/OGIVE.PDF");
    const std::string last = std::to_string(std::atoi(info.c_str() + info.find("Pages:") + 6));
    tool_output("pdftoppm -png -r 254 -aa no -aaVector no -singlefile -f " + last + " -l " + last +
                " job/OGIVE.PDF template");
    const RgbImage page = load_snapshot("template.png");
    ASSERT_GT(page.width, 0);
    int axis_row = -1, axis_pixels = 0;
    for (int y = 0; y < page.height; y++) {
      int grey = 0;
      for (int x = 0; x < page.width; x++) grey += is_axis_grey(page.at(x, y));
      if (grey > axis_pixels) axis_pixels = grey, axis_row = y;
    }
    ASSERT_GT(axis_row, 0);
    // The base's line, 100 mm from the tip, is the profile's leftmost black.
    const int top = std::max(0, axis_row - static_cast<int>(45 * kPerMm));
    int base_x = page.width;
    for (int y = top; y < axis_row - 3; y++) {
      for (int x = 0; x < page.width; x++) {
        if (is_black(page.at(x, y))) base_x = std::min(base_x, x);
      }
    }
    const double tip_x = base_x + 0.5 + 100 * kPerMm;
    const double at[6] = {2, 5, 25, 50, 75, 95};
    for (int k = 0; k < 6; k++) {
      const int x = static_cast<int>(std::lround(tip_x - at[k] * kPerMm));
      double sum = 0;
      int count = 0;
      for (int y = top; y < axis_row - 3; y++) {
        if (is_black(page.at(x, y))) sum += y, count++;
      }
      ASSERT_GT(count, 0) << at[k] << " mm from the tip";
      EXPECT_NEAR((axis_row - sum / count) / kPerMm, c.radii[k], 0.15) << at[k] << " mm from the tip";
    }
  }
  write_file("job/OGIVE.DAT", kExampleJob);
  ASSERT_EQ(sheet("--sheet job").status, 0);
  EXPECT_EQ(tool_output("pdftotext -f 1 -l 1 job/OGIVE.PDF -").find("shape"), std::string::npos);
}

// Page 1 at a low resolution against tests/reference/sheet_first_page.png;
// the folder's name differs from machine to machine and is left out (the
// text tests above read it).
TEST_F(SheetTest, FirstPageMatchesItsReferencePicture) {
  write_file("job/OGIVE.DAT", kExampleJob);
  const ProgramRun made = sheet("--sheet job");
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  constexpr double kDpi = 50;
  tool_output("pdftoppm -png -r 50 -singlefile -f 1 -l 1 job/OGIVE.PDF page");
  const SheetBox folder = sheet_layout(kA4Width, kA4Height).folder;
  const auto pixels = [&](double points) { return points * kDpi / 72; };
  const IgnoredPixel in_folder = [&](int x, int y) {
    return x >= std::floor(pixels(folder.x)) - 1 && x <= std::ceil(pixels(folder.right())) + 1 &&
           y >= std::floor(pixels(folder.y)) - 1 && y <= std::ceil(pixels(folder.bottom())) + 1;
  };
  expect_reference_picture("sheet_first_page", "page.png", in_folder);
}

}  // namespace
