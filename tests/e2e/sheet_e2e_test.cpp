// ogive --sheet run as a user runs it, the PDF read back with poppler's
// tools: pdftotext gives the report's rows in order with the header on every
// page, pdfinfo the paper size, a render by pdftoppm the full-size template
// at true length and page 1 against its reference picture. A job that
// cannot be read or is refused, a usage error and a sheet that cannot be
// written leave no PDF (an older one as it was) and no file behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "sheet/sheet_layout.h"
#include "tests/support/png_reader.h"
#include "tests/support/reference_picture.h"
#include "tests/support/report_oracle.h"
#include "tests/support/run_program.h"
#include "tests/support/test_support.h"

namespace {

const std::string kSheetWritten = "sheet written to: OGIVE.PDF\n";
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

// The table's rows in pdftotext's text: the lines that begin with a pass
// number and three figures, as those four words (the job's values may
// stand beside them on page 1).
std::vector<std::string> sheet_rows(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> w = words(line);
    if (w.size() >= 4 && is_whole_number(w[0]) && is_figure(w[1]) && is_figure(w[2]) && is_figure(w[3])) {
      rows.push_back(w[0] + " " + w[1] + " " + w[2] + " " + w[3]);
    }
  }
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
      // 100 passes: 14 rows on page 1 of A4, 34 on every other.
      {"A fine step on several pages", job_file("1.0", "1", "0.1", "0.01", "0.75", "1.0"), 4},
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
    EXPECT_EQ(made.out, kSheetWritten) << c.what;
    EXPECT_EQ(made.err, "") << c.what;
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

TEST_F(SheetTest, TheTemplateAtTrueSize) {
  const struct {
    const char* unit_option;
    std::string job;
    double bar_mm, length_mm, radius_mm;
  } cases[] = {
      {"--unit mm", job_file("50", "1", "3", "1", "40", "100"), 100, 100, 20},
      {"--unit=in", job_file("2", "0", "0.125", "0.05", "1.6", "4"), 101.6, 101.6, 20.32},
  };
  constexpr double kDpi = 200;
  for (const auto& c : cases) {
    write_file("job/OGIVE.DAT", "Template\n" + c.job);
    const ProgramRun without = sheet("--sheet job");
    ASSERT_EQ(without.status, 0) << without.err;
    const std::string table_pages = tool_output("pdfinfo job/OGIVE.PDF");
    const ProgramRun made = sheet(std::string("--sheet ") + c.unit_option + " job/OGIVE.DAT");
    ASSERT_EQ(made.status, 0) << c.unit_option << ": " << made.out << made.err;
    EXPECT_EQ(made.out, kSheetWritten);
    // One page more than without the template, and that page says so.
    const auto pages = [](const std::string& info) { return std::atoi(info.c_str() + info.find("Pages:") + 6); };
    const int count = pages(tool_output("pdfinfo job/OGIVE.PDF"));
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
    EXPECT_NEAR(m.profile_length, c.length_mm, 0.5) << c.unit_option;
    EXPECT_NEAR(m.profile_height, c.radius_mm, 0.5) << c.unit_option;
  }
}

// Blue: the join colour of the tiles' edges and marks.
bool is_join_blue(uint32_t rgb) { return (rgb & 0xFF) > 180 && (rgb >> 16) < 60 && ((rgb >> 8) & 0xFF) < 110; }

TEST_F(SheetTest, ALongTemplateIsTiledWithMarksToJoinThem) {
  // 410 mm with its margins: three tiles of A4 across, one down.
  write_file("job/OGIVE.DAT", "Long\n" + job_file("220", "1", "5", "10", "200", "400"));
  const ProgramRun made = sheet("--sheet --unit mm job");
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  const std::vector<std::string> pages = pages_of(tool_output("pdftotext -layout job/OGIVE.PDF -"));
  ASSERT_EQ(pages.size(), 5u);  // two of the table's
  const char* const tiles[] = {"tile A1, column A of C, row 1 of 1", "tile B1, column B of C, row 1 of 1",
                               "tile C1, column C of C, row 1 of 1"};
  for (int k = 0; k < 3; k++) {
    const std::string n = std::to_string(k + 3);
    EXPECT_NE(pages[k + 2].find(tiles[k]), std::string::npos) << pages[k + 2];
    EXPECT_NE(pages[k + 2].find("page " + n + " of 5"), std::string::npos) << pages[k + 2];
    tool_output("pdftoppm -png -r 50 -aa no -aaVector no -singlefile -f " + n + " -l " + n + " job/OGIVE.PDF tile");
    const RgbImage tile = load_snapshot("tile.png");
    ASSERT_GT(tile.width, 0);
    // Below the header and the caption, above the scale bar: the drawing.
    int blue = 0, black = 0;
    for (int y = tile.height * 15 / 100; y < tile.height * 85 / 100; y++) {
      for (int x = 0; x < tile.width; x++) blue += is_join_blue(tile.at(x, y)), black += is_black(tile.at(x, y));
    }
    EXPECT_GT(blue, 200) << "no join marks on tile " << k + 1;
    EXPECT_GT(black, 100) << "no profile on tile " << k + 1;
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

TEST_F(SheetTest, UsageErrorsWriteNoSheet) {
  write_file("job/OGIVE.DAT", kExampleJob);
  const struct {
    const char* args;
    const char* error;
  } cases[] = {
      {"--sheet --unit cm job", "unknown unit: cm (mm or in)"},
      {"--sheet --unit=feet job", "unknown unit: feet (mm or in)"},
      {"--sheet job --unit", "--unit needs a unit: mm or in"},
      {"--sheet --unit= job", "--unit needs a unit: mm or in"},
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
      {"a folder that cannot be written", "",
       "ogive: OGIVE.PDF: cannot create a file in this folder: Permission denied\n"},
  };
  for (const auto& c : cases) {
    const std::string what = c.what;
    if (what == "a folder that cannot be written" && !permissions) continue;
    std::filesystem::remove_all("job/OGIVE.PDF");
    if (what == "a folder named OGIVE.PDF") {
      mkdir("job/OGIVE.PDF", 0755);
    } else {
      write_file("job/OGIVE.PDF", kOlderSheet);
    }
    if (what == "a folder that cannot be written") chmod("job", 0555);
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
  }
}

// A request to end while a long sheet is written: the temporary file goes,
// the older sheet stays, and the program then ends by the signal (the shell
// sees 128 + its number), as a run does. A second request ends the program
// at once; the temporary file goes all the same.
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
    const ProgramRun made = sheet(
        "--sheet job & limit=$!; for _ in $(seq 600); do "
        "[ \"$(cat job/.OGIVE.PDF.* 2>/dev/null | wc -c)\" -gt 200000 ] && break; sleep 0.1; done; "
        "program=$(grep -l \"^PPid:[[:space:]]*$limit$\" /proc/[0-9]*/status 2>/dev/null); "
        "program=${program#/proc/}; program=${program%/status}; " +
        requests + "wait $limit");
    const std::string what = c.signals;
    EXPECT_EQ(made.status, c.status) << what << ": " << made.out << made.err;
    EXPECT_EQ(made.out, c.out) << what;
    EXPECT_EQ(made.err.rfind(c.err, 0), 0u) << what << ": " << made.err;
    EXPECT_EQ(read_file("job/OGIVE.PDF"), kOlderSheet) << what;
    EXPECT_EQ(files_in_job(), (std::vector<std::string>{"OGIVE.DAT", "OGIVE.PDF"})) << what;
  }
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
