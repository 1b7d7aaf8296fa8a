#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/records.h"
#include "machining/pass_schedule.h"
#include "machining/schedule_report.h"
#include "platform/crt.h"
#include "tests/support/report_oracle.h"
#include "tests/support/test_support.h"

namespace {

struct Job {
  float ds;
  int16_t toolt;
  float wt, dxd, ogdiam, oglength;
};

constexpr Job kExample = {1.0f, 1, 0.1f, 0.1f, 0.75f, 1.0f};

// The recording sink: every tool the schedule hands on, in order.
std::vector<PassTool> tools;

void record_tool(void*, const PassTool& tool) { tools.push_back(tool); }

// Also marks in the report where each tool was handed on.
void record_tool_in_report(void* context, const PassTool& tool) {
  record_tool(context, tool);
  crt_fputs("tool\n", io_stream);
}

// Runs the schedule alone, the tools into `tools`, and returns the rows it
// wrote, in the report's text.
std::string schedule_rows(const Job& j, PassToolSink sink = {record_tool}) {
  set_job_params(j.ds, j.toolt, j.wt, j.dxd, j.ogdiam, j.oglength);
  tools.clear();
  io_stream = crt_fopen("rows.txt", "wt");
  run_pass_schedule(sink);
  crt_fclose(io_stream);
  io_stream = nullptr;
  return read_file("rows.txt");
}

// The report's rows as numbers: c, d and doc of each.
struct Row {
  double c, d, doc;
};
std::vector<Row> row_figures(const std::string& rows) {
  std::vector<Row> parsed;
  std::istringstream in(rows);
  int i;
  Row r;
  while (in >> i >> r.c >> r.d >> r.doc) parsed.push_back(r);
  return parsed;
}

class PassScheduleTest : public ::testing::Test {
 protected:
  ScratchDir dir;
};

TEST_F(PassScheduleTest, FlatToolExampleGivesTenPasses) { EXPECT_EQ(schedule_rows(kExample), dos_lines(kExampleRows)); }

TEST_F(PassScheduleTest, RoundNoseExampleGivesTenPasses) {
  Job j = kExample;
  j.toolt = 0;
  EXPECT_EQ(schedule_rows(j), dos_lines("   1   0.000   0.000   0.500\n"
                                        "   2   0.100   0.109   0.445\n"
                                        "   3   0.200   0.250   0.375\n"
                                        "   4   0.300   0.369   0.316\n"
                                        "   5   0.400   0.468   0.266\n"
                                        "   6   0.500   0.551   0.225\n"
                                        "   7   0.600   0.618   0.191\n"
                                        "   8   0.700   0.671   0.165\n"
                                        "   9   0.800   0.709   0.145\n"
                                        "  10   0.900   0.735   0.132\n"));
}

TEST_F(PassScheduleTest, ExactStepsReachTheBase) {
  Job j = kExample;
  j.wt = 0.125f;
  j.dxd = 0.0625f;
  const std::string rows = schedule_rows(j);
  const std::string c_column[] = {"0.000", "0.063", "0.125", "0.188", "0.250", "0.313", "0.375", "0.438", "0.500",
                                  "0.563", "0.625", "0.688", "0.750", "0.813", "0.875", "0.938", "1.000"};
  size_t pos = 0;
  int count = 0;
  std::string last;
  while (pos < rows.size()) {
    const size_t end = rows.find("\r\n", pos);
    ASSERT_NE(end, std::string::npos);
    const std::string row = rows.substr(pos, end - pos);
    EXPECT_EQ(row.substr(7, 5), c_column[count]) << row;
    last = row;
    count++;
    pos = end + 2;
  }
  EXPECT_EQ(count, 17);
  EXPECT_EQ(last, "  17   1.000   0.750   0.125");
}

TEST_F(PassScheduleTest, OgiveWiderThanTheStockGivesNegativeDepths) {
  const Job j = {1.0f, 1, 0.1f, 0.1f, 1.2f, 1.0f};
  const std::string rows = schedule_rows(j);
  EXPECT_NE(rows.find("   7   0.600   1.054   -0.027\r\n"), std::string::npos) << rows;
  for (const char* doc : {"-0.060\r\n", "-0.082\r\n", "-0.096\r\n"}) {
    EXPECT_NE(rows.find(doc), std::string::npos) << doc;
  }
}

TEST_F(PassScheduleTest, LengthDecidesTheNumberOfPasses) {
  Job j = kExample;
  j.oglength = 0;  // one pass; the caliber 0 puts the base radius at the tip
  EXPECT_EQ(schedule_rows(j), dos_lines("   1   0.000   0.750   0.125\n"));
  j.oglength = -1;
  EXPECT_EQ(schedule_rows(j), "");
}

TEST_F(PassScheduleTest, ToolOfNoSizeCutsLikeTheFlatExampleWithEitherKind) {
  Job flat = kExample;
  flat.wt = 0;
  Job round = flat;
  round.toolt = 0;
  const std::string expected = schedule_rows(kExample);
  EXPECT_EQ(schedule_rows(flat), expected);
  EXPECT_EQ(schedule_rows(round), expected);
}

TEST_F(PassScheduleTest, EachToolIsHandedOnBeforeItsRow) {
  const std::string rows = schedule_rows(kExample);
  std::string marked;
  for (size_t pos = 0; pos < rows.size();) {
    const size_t end = rows.find("\r\n", pos) + 2;
    marked += "tool\r\n" + rows.substr(pos, end - pos);
    pos = end;
  }
  EXPECT_EQ(schedule_rows(kExample, {record_tool_in_report}), marked);
  ASSERT_EQ(tools.size(), 10u);
  for (size_t k = 0; k < tools.size(); k++) EXPECT_EQ(tools[k].pass, static_cast<int16_t>(k + 1));
}

// The tools stand where the rows say: a flat tool's edge at the radius d/2
// from its left side at -c, one tool width long and one stock radius deep;
// a round nose of radius wt/2 with its centre wt/2 beyond the edge. The rows
// print three decimals.
TEST_F(PassScheduleTest, ToolsStandWhereTheRowsSay) {
  for (const int16_t toolt : {1, 0}) {
    Job j = kExample;
    j.toolt = toolt;
    const std::vector<Row> rows = row_figures(schedule_rows(j));
    ASSERT_EQ(rows.size(), tools.size());
    ASSERT_EQ(rows.size(), 10u);
    for (size_t k = 0; k < rows.size(); k++) {
      const PassTool& t = tools[k];
      const Row& r = rows[k];
      SCOPED_TRACE(testing::Message() << "toolt " << toolt << ", pass " << k + 1);
      EXPECT_EQ(t.flat, toolt != 0);
      EXPECT_TRUE(t.shown);
      if (t.flat) {
        EXPECT_NEAR(t.left, -r.c, 5e-4);
        EXPECT_NEAR(t.right, t.left + 0.1, 1e-6);
        EXPECT_NEAR(t.top, -r.d / 2, 5e-4);
        EXPECT_NEAR(t.bottom, t.top - 0.5, 1e-6);
      } else {
        EXPECT_NEAR(t.centre_x, -r.c + 0.05, 5e-4);
        EXPECT_NEAR(t.centre_y, -(r.d / 2 + 0.05), 5e-4);
        EXPECT_NEAR(t.radius, 0.05, 1e-6);
      }
    }
  }
}

// From pass 7 on the ogive stands above the stock: no flat tool is shown
// there, while the round nose is shown at every pass.
TEST_F(PassScheduleTest, FlatToolAboveTheStockIsNotShown) {
  Job j = {1.0f, 1, 0.1f, 0.1f, 1.2f, 1.0f};
  schedule_rows(j);
  ASSERT_EQ(tools.size(), 10u);
  for (size_t k = 0; k < tools.size(); k++) EXPECT_EQ(tools[k].shown, k < 6) << "pass " << k + 1;
  j.toolt = 0;
  schedule_rows(j);
  ASSERT_EQ(tools.size(), 10u);
  for (const PassTool& t : tools) EXPECT_TRUE(t.shown) << "pass " << t.pass;
}

TEST(ScheduleReport, HeaderNamesTheToolKind) {
  ScratchDir dir;
  job_params.ds = 1;
  job_params.wt = 0.1f;
  job_params.dxd = 0.0625f;
  for (int16_t toolt : {0, -3}) {
    job_params.toolt = toolt;
    io_stream = crt_fopen("head.txt", "wt");
    write_report_header();
    crt_fclose(io_stream);
    const std::string head = read_file("head.txt");
    EXPECT_NE(head.find(toolt == 0 ? "\r\ntool diameter = 0.100\r\n" : "\r\ntool width = 0.100\r\n"),
              std::string::npos);
    EXPECT_NE(head.find("axial cutting increment = 0.063\r\n"), std::string::npos);
  }
  io_stream = nullptr;
}

}  // namespace
