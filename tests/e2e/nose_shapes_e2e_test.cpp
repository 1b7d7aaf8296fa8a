// Jobs with a shape line, run as a user runs them: whole reports against
// rows worked apart (a separate script of the schedule in single precision
// with each shape's formula in double), the tangent ogive's bytes and pixels
// unchanged by an explicit `shape = tangent`, the refusals with nothing
// created, and what `ogive --check` says of the line.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/report_oracle.h"
#include "tests/support/run_program.h"
#include "tests/support/test_support.h"

namespace {

// The example job (ds 1, wt 0.1, dxd 0.1, ogdiam 0.75, oglength 1) with a
// shape line, for the flat tool (toolt 1) or the round nose (0).
std::string shaped_job(const std::string& toolt, const std::string& shape_line) {
  std::string job = job_file("1.0", toolt, "0.1", "0.1", "0.75", "1.0");
  // The shape line has to go in before ENDOFDATA, so that it is part of the job's data. An empty
  // string adds nothing at all, which is not the same job as the bare "shape =" that is refused
  // below.
  if (!shape_line.empty()) job.insert(job.find("ENDOFDATA"), shape_line + "\n");
  return job;
}

// The example job's header with the shape's line after the caliber.
std::string shaped_header(bool flat, const std::string& shape_line) {
  // The last value, 1.333, is the caliber: oglength 1.0 over ogdiam 0.75.
  std::string header = report_header(flat, "1.000", "0.100", "0.100", "0.750", "1.000", "1.333");
  // The + 1 steps past the newline that ends the caliber's line and leaves the second one in
  // place, so the blank line before "start" still follows the shape. Were the search to fail, npos
  // + 1 would wrap to 0 and the line would land at the head of the text.
  if (!shape_line.empty()) header.insert(header.find("\n\nstart") + 1, shape_line + "\n");
  return header;
}

// A row holds the pass, its distance, d and doc; with ds 1, doc is (1 - d) / 2. The cone's second
// pass has d = 0.75 * 0.1 = 0.075 and doc = 0.4625, printed as 0.463.
TEST(NoseShapesRun, WholeReportsOfShapesWithBothTools) {
  ScratchDir dir;
  // The job's line and the report's differ on purpose: VonKarman is reported in lower case, the
  // text after the semicolon is dropped, and rho is printed with three decimals. The secant of
  // radius 1 through the tip and the base has its centre about 0.797 along the axis and 0.604
  // below it, so its widest diameter is 2 * (1 - 0.604), about 0.792.
  const struct {
    const char* toolt;
    const char* line;    // in the job file
    const char* header;  // in the report
    const char* rows;
  } cases[] = {
      {"1", "shape = conical", "ogive shape = conical",
       "   1   0.000   0.000   0.500\n   2   0.100   0.075   0.463\n   3   0.200   0.150   0.425\n"
       "   4   0.300   0.225   0.387\n   5   0.400   0.300   0.350\n   6   0.500   0.375   0.313\n"
       "   7   0.600   0.450   0.275\n   8   0.700   0.525   0.237\n   9   0.800   0.600   0.200\n"
       "  10   0.900   0.675   0.162\n"},
      // A secant that bulges past R = 0.375: the last two passes stand at
      // the bulge.
      {"1", "shape = secant 1.0", "ogive shape = secant 1.000",
       "   1   0.000   0.000   0.500\n   2   0.100   0.226   0.387\n   3   0.200   0.396   0.302\n"
       "   4   0.300   0.527   0.236\n   5   0.400   0.627   0.186\n   6   0.500   0.702   0.149\n"
       "   7   0.600   0.753   0.124\n   8   0.700   0.782   0.109\n   9   0.800   0.792   0.104\n"
       "  10   0.900   0.792   0.104\n"},
      {"0", "shape = secant 1.0", "ogive shape = secant 1.000",
       "   1   0.000   0.000   0.500\n   2   0.100   0.168   0.416\n   3   0.200   0.345   0.328\n"
       "   4   0.300   0.484   0.258\n   5   0.400   0.592   0.204\n   6   0.500   0.673   0.163\n"
       "   7   0.600   0.733   0.134\n   8   0.700   0.770   0.115\n   9   0.800   0.789   0.105\n"
       "  10   0.900   0.789   0.106\n"},
      {"0", "shape = VonKarman ; haack 0", "ogive shape = vonkarman",
       "   1   0.000   0.000   0.500\n   2   0.100   0.125   0.437\n   3   0.200   0.244   0.378\n"
       "   4   0.300   0.341   0.329\n   5   0.400   0.426   0.287\n   6   0.500   0.501   0.249\n"
       "   7   0.600   0.568   0.216\n   8   0.700   0.626   0.187\n   9   0.800   0.675   0.162\n"
       "  10   0.900   0.715   0.143\n"},
      {"1", "shape = elliptical", "ogive shape = elliptical",
       "   1   0.000   0.000   0.500\n   2   0.100   0.327   0.337\n   3   0.200   0.450   0.275\n"
       "   4   0.300   0.536   0.232\n   5   0.400   0.600   0.200\n   6   0.500   0.650   0.175\n"
       "   7   0.600   0.687   0.156\n   8   0.700   0.715   0.142\n   9   0.800   0.735   0.133\n"
       "  10   0.900   0.746   0.127\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + ", toolt " + c.toolt);
    write_file("OGIVE.DAT", shaped_job(c.toolt, c.line));
    const InProcessRun run = run_in_process();
    EXPECT_EQ(run.status, 0);
    // The first character of toolt picks the header's tool, so the job and the expected report
    // cannot disagree about it.
    EXPECT_EQ(run.report, dos_lines(shaped_header(c.toolt[0] == '1', c.header) + c.rows));
  }
}

TEST(NoseShapesRun, AnExplicitTangentOgiveIsTheJobWithoutAShapeLine) {
  ScratchDir dir;
  for (const char* toolt : {"1", "0"}) {
    write_file("OGIVE.DAT", shaped_job(toolt, ""));
    // The plain run must come first, since the job with the shape line overwrites the same
    // OGIVE.DAT.
    const InProcessRun plain = run_in_process();
    write_file("OGIVE.DAT", shaped_job(toolt, "shape = Tangent"));
    const InProcessRun tangent = run_in_process();
    EXPECT_EQ(tangent.status, 0);
    // Comparing inside EXPECT_TRUE keeps a failure short: it names the toolt instead of printing
    // two whole reports, or two pictures on the next line.
    EXPECT_TRUE(tangent.report == plain.report) << "toolt " << toolt;
    EXPECT_TRUE(tangent.pixels == plain.pixels) << "toolt " << toolt;
    EXPECT_EQ(tangent.out, plain.out);
  }
  write_file("OGIVE.DAT",
             std::string(kExampleJob).insert(std::string(kExampleJob).find("ENDOFDATA"), "shape = tangent\n"));
  // The loop only shows that two runs agree, and both could have drifted together; this ties the
  // explicit tangent to the fixed example report.
  EXPECT_EQ(run_in_process().report, dos_lines(kExampleReport));
}

TEST(NoseShapesRun, ALineThatIsNoShapeIsRefusedAndNothingIsTouched) {
  ScratchDir dir;
  // A semicolon starts a comment, so "secant ; 130" has no value, and the reason quotes the line
  // without that comment. The bound for rho is sqrt(1 + 0.375^2) / 2, about 0.53400023; the
  // 0.5340003 shown lies just above it, so a user who copies it does not fall below the limit.
  const struct {
    const char* line;
    const char* reason;
  } cases[] = {
      {"shape = ogive",
       "shape = ogive: \"ogive\" is no shape; the shapes are tangent, secant rho, conical, elliptical, parabolic K, "
       "power n, haack C, vonkarman and lvhaack"},
      {"shape =",
       "shape = : no shape is named; the shapes are tangent, secant rho, conical, elliptical, parabolic K, "
       "power n, haack C, vonkarman and lvhaack"},
      {"shape = secant ; 130",
       "shape = secant: no value: secant takes one value, rho, at least half the distance from the tip to the base"},
      {"shape = secant 0.5",
       "shape = secant 0.5: rho is less than half the distance from the tip to the base, at least 0.5340003 "
       "(sqrt(oglength^2 + (ogdiam/2)^2) / 2)"},
      {"shape = power 2", "shape = power 2: n = 2 is not above 0 and at most 1"},
      {"shape = haack 1/3",
       "shape = haack 1/3: the value \"1/3\" is not a number: haack takes one value, C, from 0 to 2/3"},
      {"shape = lvhaack 0.3", "shape = lvhaack 0.3: lvhaack takes no value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    write_file("OGIVE.DAT", shaped_job("1", c.line));
    // Written anew for every case, so that a report removed, emptied or replaced by the refused
    // run shows in the comparison at the end of the loop.
    write_file("OGIVE.OUT", "an older report\n");
    const ProgramRun run = run_headless(dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, std::string("INVALID JOB IN DATA FILE: ") + c.reason + " (see ogive --check)\n");
    EXPECT_EQ(read_file("OGIVE.OUT"), "an older report\n");
  }
}

// What --check prints for the line and for the values.
TEST(NoseShapesRun, TheCheckExplainsTheLineAndListsTheShape) {
  ScratchDir dir;
  // A flag alone does not refuse a job: the last case is flagged for its bulge, 0.7916967 against
  // a stock of 0.78, and still exits with 0, while the unknown shape exits with 1.
  const struct {
    std::string job;
    std::vector<std::string> lines;  // each printed whole, in this order
    int status;
  } cases[] = {
      {shaped_job("1", "shape = secant 130"),
       {"line 8: sets the shape to a secant ogive of radius 130", "shape = secant 130: a secant ogive of radius 130",
        "verdict: the job runs"},
       0},
      {shaped_job("1", "shape = parabolic 0.75"),
       {"line 8: sets the shape to a parabola with K = 0.75", "shape = parabolic 0.75: a parabola with K = 0.75"},
       0},
      {shaped_job("1", "shape = elliptical"), {"line 8: sets the shape to an ellipse"}, 0},
      {shaped_job("1", "shape = lvhaack"), {"line 8: sets the shape to LV-Haack (haack 1/3)"}, 0},
      {shaped_job("1", "shape = cone"),
       {"line 8: names no shape that can run",
        "line 8: flag: the job cannot run: \"cone\" is no shape; the shapes are tangent, secant rho, conical, "
        "elliptical, parabolic K, power n, haack C, vonkarman and lvhaack",
        "verdict: refused: shape = cone: \"cone\" is no shape; the shapes are tangent, secant rho, conical, "
        "elliptical, parabolic K, power n, haack C, vonkarman and lvhaack"},
       1},
      // A secant bulging to 0.792 over a stock of 0.78 that holds its base.
      {"STARTOFDATA\nds = 0.78\ntoolt = 1\nwt = 0.1\ndxd = 0.1\nogdiam = 0.75\noglength = 1.0\nshape = secant 1\n"
       "ENDOFDATA\n",
       {"flag: the secant ogive bulges to a diameter of 0.7916967, wider than the stock (ds 0.78)",
        "verdict: the job runs"},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.job);
    write_file("OGIVE.DAT", c.job);
    const ProgramRun r = run_built_program(dir.path(), "ogive", "--check");
    EXPECT_EQ(r.status, c.status);
    size_t at = 0;
    for (const std::string& line : c.lines) {
      // The newlines on both sides make the match a whole line, so the very first line of the
      // output can never match. The search restarts just before the newline that ended the last
      // match, because adjacent lines share it: in "x\nab\ncd\n", "ab" is found at 1 and sets at
      // to 4, and "\ncd\n" begins at 4. The test for 0 keeps at - 1 from wrapping round.
      const size_t found = r.out.find("\n" + line + "\n", at == 0 ? 0 : at - 1);
      EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "\nin:\n" << r.out;
      // A missing line leaves the position alone, so the lines after it are still looked for from
      // the last one found.
      if (found != std::string::npos) at = found + line.size() + 1;
    }
  }
  // A job without the line lists no shape.
  write_file("OGIVE.DAT", shaped_job("1", ""));
  // The word must be absent from the whole output, so the default tangent is not mentioned under
  // the values either.
  EXPECT_EQ(run_built_program(dir.path(), "ogive", "--check").out.find("shape"), std::string::npos);
}

}  // namespace
