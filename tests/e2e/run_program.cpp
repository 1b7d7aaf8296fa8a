/*
 * Starts a built program through the shell in a given directory and gathers its exit status, both
 * output streams and event log into one ProgramRun. The three public runners differ only in
 * program and arguments and share run_command. The example job with its expected report, the
 * palette colours and the snapshot loader serve the tests that judge such runs.
 */
#include "tests/e2e/run_program.h"

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "tests/support/test_support.h"

namespace {

ProgramRun run_command(const std::string& dir, const std::string& program, const std::string& args) {
  // The redirections are relative, so they land in dir after the cd. args stays unquoted for the
  // shell to split, while dir and program stand in single quotes and must contain none.
  const std::string command = "cd '" + dir + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" + program + "' " + args +
                              " </dev/null >stdout.bin 2>stderr.bin";
  ProgramRun run;
  const int raw = std::system(command.c_str());
  // -1 covers a failed system() call as well as a shell ended by a signal.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = read_file(dir + "/stdout.bin");
  run.err = read_file(dir + "/stderr.bin");
  std::istringstream log(read_file(dir + "/events.log"));
  std::string line;
  while (std::getline(log, line)) {
    // "18 mode 3" gives 18 and "mode 3". Without a space, npos + 1 wraps to 0 and the whole line
    // is kept.
    const size_t space = line.find(' ');
    run.log_ms.push_back(std::atoi(line.substr(0, space).c_str()));
    run.log.push_back(line.substr(space + 1));
  }
  return run;
}

}  // namespace

ProgramRun run_scripted(const std::string& dir, const std::string& script) {
  write_file(dir + "/input.script", script);
  return run_command(dir, OGIVE_BINARY_DIR "/ogive-script", "input.script events.log");
}

ProgramRun run_headless(const std::string& dir) { return run_command(dir, OGIVE_BINARY_DIR "/ogive", ""); }

ProgramRun run_built_program(const std::string& dir, const std::string& program, const std::string& args) {
  return run_command(dir, OGIVE_BINARY_DIR "/" + program, args);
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

// doc is half of what remains of the stock: row 2 has (1.000 - 0.160) / 2 = 0.420.
const char* const kExampleReport =
    "stock diameter = 1.000\n"
    "tool width = 0.100\n"
    "axial cutting increment = 0.100\n"
    "ogive diameter = 0.750\n"
    "ogive length = 1.000\n"
    "ogive caliber = 1.333\n"
    "\n"
    "start with left side of tool against end of stock\n"
    "\n"
    "c=compound rest setting (axial feed)\n"
    "d=diameter of resulting cut\n"
    "doc=depth of cut\n"
    "\n"
    "   i       c       d     doc\n"
    "\n"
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

// index must be 0 to 15; it is not checked.
uint32_t standard_rgb(int index) {
  static const int kLevels[16][3] = {
      {0, 0, 0},    {0, 37, 63},  {0, 63, 42},  {0, 48, 48},  {63, 37, 0},  {63, 0, 37},
      {54, 47, 0},  {50, 50, 50}, {32, 32, 32}, {11, 28, 63}, {21, 63, 21}, {21, 63, 63},
      {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
  };
  uint32_t rgb = 0;
  for (int c = 0; c < 3; c++) {
    // Scales 0..63 to 0..255, the 31 rounding to nearest: 37 gives 9466 / 63 = 150.
    const int v = (kLevels[index][c] * 255 + 31) / 63;
    rgb = (rgb << 8) | static_cast<uint32_t>(v);
  }
  return rgb;
}

RgbImage load_snapshot(const std::string& path) {
  RgbImage image;
  read_png_rgb(path, &image);
  return image;
}
