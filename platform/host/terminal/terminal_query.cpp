// terminal_query: the questions, the answers, the choice of picture.
#include "platform/host/terminal/terminal_query.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "os/exit_guard.h"
#include "platform/host/terminal/terminal_screen.h"
#include "platform/host/tty/raw_input.h"

namespace {

bool env_is(const char* name, const char* value) {
  const char* set = std::getenv(name);
  return set != nullptr && std::strcmp(set, value) == 0;
}

bool env_has(const char* name) {
  const char* set = std::getenv(name);
  return set != nullptr && *set != '\0';
}

}  // namespace

std::string terminal_queries(bool kitty) {
  std::string q;
  if (kitty) q += "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
  q += "\x1b[?2;1;0S";  // the largest sixel graphic
  q += "\x1b[16t";      // the cell size in pixels
  q += "\x1b[14t";      // the text area in pixels, for a terminal that does not say the cell's
  q += "\x1b[18t";      // and in cells
  q += "\x1b[?1016$p";  // mouse reports in pixels
  q += "\x1b[?80$p";    // sixel scrolling, to be put back as it was
  q += "\x1b[c";        // device attributes, answered by every terminal
  return q;
}

bool note_answer(const std::string& report, TerminalAnswers& answers) {
  if (report.rfind("\x1b_G", 0) == 0) {
    answers.kitty = answers.kitty || report.find(";OK") != std::string::npos;
    return true;
  }
  if (report.rfind("\x1bP", 0) == 0) {
    // Esc P 1 $ r <rendition> m: the colour set comes back as 38;2;1;2;3
    // (or with colons) where the terminal keeps direct colours, as an
    // index where it rounds them to its palette.
    if (report.find("$r") == std::string::npos) return false;
    const bool kept = report.find("2;1;2;3") != std::string::npos || report.find(":1:2:3") != std::string::npos;
    answers.direct_colour = answers.direct_colour || (report.rfind("\x1bP1$r", 0) == 0 && kept);
    return true;
  }
  if (report.rfind("\x1b[?", 0) == 0 && report.back() == 'c') {
    // Esc [ ? 6x ; attributes c, where attribute 4 is sixel graphics.
    answers.complete = true;
    const std::string fields = report.substr(3, report.size() - 4);
    size_t at = 0;
    bool first = true;
    while (at <= fields.size()) {
      const size_t end = std::min(fields.find(';', at), fields.size());
      if (!first && fields.compare(at, end - at, "4") == 0) answers.sixel = true;
      first = false;
      at = end + 1;
    }
    return true;
  }
  int a = 0, b = 0, c = 0;
  char tail[4] = {};
  if (std::sscanf(report.c_str(), "\x1b[?2;%d;%d;%d%3s", &a, &b, &c, tail) == 4 && a == 0 &&
      std::strcmp(tail, "S") == 0) {
    answers.max_width = b;
    answers.max_height = c;
  } else if (std::sscanf(report.c_str(), "\x1b[6;%d;%d%3s", &a, &b, tail) == 3 && std::strcmp(tail, "t") == 0) {
    answers.cell_height = a;
    answers.cell_width = b;
  } else if (std::sscanf(report.c_str(), "\x1b[4;%d;%d%3s", &a, &b, tail) == 3 && std::strcmp(tail, "t") == 0) {
    answers.window_height = a;
    answers.window_width = b;
  } else if (std::sscanf(report.c_str(), "\x1b[8;%d;%d%3s", &a, &b, tail) == 3 && std::strcmp(tail, "t") == 0) {
    answers.window_rows = a;
    answers.window_cols = b;
  } else if (std::sscanf(report.c_str(), "\x1b[?%d;%d%3s", &a, &b, tail) == 3 && std::strcmp(tail, "$y") == 0) {
    if (a == 1016) answers.pixel_mouse = b == 1 || b == 2;
    if (a == 80) answers.sixel_scrolling = b == 1 || b == 2 ? b : 0;
  } else {
    return false;
  }
  return true;
}

void answered_cell_size(const TerminalAnswers& answers, int& width, int& height) {
  width = height = 0;
  if (answers.cell_width > 0 && answers.cell_height > 0) {
    width = answers.cell_width;
    height = answers.cell_height;
  } else if (answers.window_width > 0 && answers.window_height > 0 && answers.window_cols > 0 &&
             answers.window_rows > 0) {
    width = answers.window_width / answers.window_cols;
    height = answers.window_height / answers.window_rows;
  }
}

namespace {

// Reads answers until the device attributes come, for at most
// kQueryTimeoutMs; what answers nothing is kept in not_answers.
void read_answers(TerminalInput& input, TerminalAnswers& answers, std::deque<std::string>& not_answers) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(kQueryTimeoutMs);
  while (!answers.complete && !input.ended() && !exit_requested()) {
    while (!input.decoder.reports.empty()) {
      if (!note_answer(input.decoder.reports.front(), answers)) not_answers.push_back(input.decoder.reports.front());
      input.decoder.reports.pop_front();
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (answers.complete || left <= 0) break;
    input.wait(static_cast<int>(left));
  }
}

}  // namespace

std::string direct_colour_query() { return "\x1b[38;2;1;2;3m\x1bP$qm\x1b\\\x1b[m\x1b[c"; }

TerminalAnswers ask_terminal(int out_fd, TerminalInput& input, bool kitty, bool colour) {
  TerminalAnswers answers;
  std::deque<std::string> not_answers;  // mouse reports that came meanwhile
  // A Ctrl-C or Ctrl-\ byte in an answer (a terminal's garbage) must not
  // end the run: the answers are read with the signal keys held.
  hold_signal_keys(true);
  struct Release {
    ~Release() { hold_signal_keys(false); }
  } release;
  if (!write_to_terminal(out_fd, terminal_queries(kitty))) return answers;
  read_answers(input, answers, not_answers);
  // Only a terminal that answers is asked of its colours: a string
  // sequence would show on one that knows none.
  if (colour && answers.complete && write_to_terminal(out_fd, direct_colour_query())) {
    answers.complete = false;
    read_answers(input, answers, not_answers);
    answers.complete = true;
  }
  input.decoder.reports.insert(input.decoder.reports.begin(), not_answers.begin(), not_answers.end());
  return answers;
}

bool kitty_may_answer() {
  const char* term = std::getenv("TERM");
  return env_has("KITTY_WINDOW_ID") || env_is("TERM_PROGRAM", "WezTerm") || env_is("TERM_PROGRAM", "ghostty") ||
         env_has("KONSOLE_VERSION") || (term != nullptr && std::strstr(term, "kitty") != nullptr);
}

bool inside_gnu_screen() { return env_has("STY"); }

bool environment_says_direct_colour() { return env_is("COLORTERM", "truecolor") || env_is("COLORTERM", "24bit"); }

bool picture_chosen_by_user() {
  return env_is("OGIVE_TERMINAL_PICTURE", "symbols") || env_is("OGIVE_TERMINAL_PICTURE", "sixel") ||
         env_is("OGIVE_TERMINAL_PICTURE", "kitty");
}

PictureMode picture_mode(const TerminalAnswers& answers) {
  if (env_is("OGIVE_TERMINAL_PICTURE", "symbols")) return PictureMode::kSymbols;
  if (env_is("OGIVE_TERMINAL_PICTURE", "sixel")) return PictureMode::kSixel;
  if (env_is("OGIVE_TERMINAL_PICTURE", "kitty")) return PictureMode::kKitty;
  if (answers.kitty) return PictureMode::kKitty;
  if (answers.sixel) return PictureMode::kSixel;
  return PictureMode::kSymbols;
}

TerminalColours terminal_colours(int terminfo_colours, bool direct_colour_answered) {
  // Inside GNU screen the environment and the answers are the outer
  // terminal's; screen itself shows only its entry's colours.
  const bool screen = inside_gnu_screen();
  if (!screen && (environment_says_direct_colour() || direct_colour_answered)) return TerminalColours::kTrue;
  if (terminfo_colours >= (1 << 24)) return TerminalColours::kTrue;  // a direct-colour entry
  if (terminfo_colours >= 256) return TerminalColours::k240;
  // GNU screen on an entry of fewer than 16 colours shows no bright ones.
  if (screen && terminfo_colours < 16) return TerminalColours::k8;
  return TerminalColours::k16;
}
