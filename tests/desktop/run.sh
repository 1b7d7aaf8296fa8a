#!/usr/bin/env bash
# run.sh CASE OGIVE OGIVE_SCRIPT SEND_WM_DELETE JOB
#
# One desktop test: the program in a real window on a virtual X server,
# driven with synthetic mouse and key events, checked against the scripted
# program's snapshots, report and output for the same input.
# The commands that wait_until evals stand in single quotes: they expand
# each time they run.
# shellcheck disable=SC2016
set -euo pipefail

[ $# -eq 5 ] || { echo "usage: run.sh CASE OGIVE OGIVE_SCRIPT SEND_WM_DELETE JOB" >&2; exit 2; }
case_name=$1 ogive=$2 ogive_script=$3 send_wm_delete=$4 job=$5
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/desktop/lib.sh
source "$here/lib.sh"

# Where the readout goes: 15 cells at text row 2, column 60.
readout_cells=120x16+472+16

# The program on a screen of SIZE, its preview complete on screen.
open_preview() {
  start_x "$1"
  start_ogive
  wait_idle
  window=$(ogive_window)
}

window_size() { xdotool getwindowgeometry --shell "$window" | awk -F= '/^WIDTH/ {w=$2} /^HEIGHT/ {h=$2} END {print w "x" h}'; }

# The window shows the screen at scale 1 pixel for pixel; it is titled
# with the job's folder and has the screen's size. It is shown without a
# graphics driver: no GL library in the process, and no more than a few
# threads (a software GL stack alone brings dozens).
test_preview() {
  open_preview 1024x768
  local gl threads
  gl=$(awk '$6 ~ /\/(libGL|libEGL|libLLVM)[^\/]*$|_dri\.so$/ { print $6 }' "/proc/$ogive_pid/maps" | sort -u)
  [ -z "$gl" ] || fail "a graphics driver is loaded: $gl"
  threads=$(awk '/^Threads:/ { print $2 }' "/proc/$ogive_pid/status")
  [ "$threads" -le 3 ] || fail "$threads threads"
  local title
  title=$(xdotool getwindowname "$window")
  [ "$title" = "ogive - $work/desk" ] || fail "title is \"$title\""
  [ "$(window_size)" = 640x480 ] || fail "window is $(window_size)"
  snap_window "$work/preview.png"
  scripted reference 'snap preview.png'
  expect_same_pixels "$work/preview.png" "$work/reference/preview.png"
  # While the preview waits, the report on disk is already complete.
  cmp -s "$work/desk/OGIVE.OUT" "$work/reference/OGIVE.OUT" || fail "OGIVE.OUT is cut off while the preview waits"
  type_key Escape
  wait_exit 20
  expect_normal_end reference
}

# On a larger desktop the screen is shown at the largest whole scale that
# fits, every pixel a sharp square; resized, the picture stays at a whole
# scale, centred in black, and clicks map back through both.
test_scale() {
  open_preview 1400x1050
  [ "$(window_size)" = 1280x960 ] || fail "window is $(window_size), not scale 2"
  scripted reference 'move 200 300' 'press 1' 'release 1' 'snap first.png' \
    'move 100 400' 'press 1' 'release 1' 'snap second.png'
  convert "$work/reference/first.png" -sample 200% "$work/first_x2.png"
  convert "$work/reference/second.png" -sample 200% "$work/second_x2.png"

  local mark
  mark=$(trace_mark)
  click_at 401 601 1  # inside screen pixel (200, 300)
  wait_idle "$mark" up
  snap_window "$work/first.png"
  expect_same_pixels "$work/first.png" "$work/first_x2.png"

  # 1400x1000 still holds scale 2 only: 1280x960 at (60, 20). At the
  # screen's corner all of it is visible, so all of it can be captured.
  convert -size 1400x1000 xc:black "$work/second_x2.png" -geometry +60+20 -composite "$work/resized.png"
  xdotool windowmove "$window" 0 0 windowsize "$window" 1400 1000
  wait_until 10 "the resize" eval '[ "$(window_size)" = 1400x1000 ]'
  mark=$(trace_mark)
  click_at $((60 + 200 + 1)) $((20 + 800 + 1)) 1  # inside screen pixel (100, 400)
  wait_idle "$mark" up
  # The resize and its redraw reach the program as separate events, so
  # the picture may need a moment to settle.
  wait_until 10 "the resized picture" eval 'snap_window "$work/second.png" && same_pixels "$work/second.png" "$work/resized.png"'
  type_key Escape
  wait_exit 20
  expect_normal_end reference
}

# A left click gives the readout; right clicks hide and show the menu.
test_clicks() {
  open_preview 1024x768
  scripted reference 'move 200 300' 'press 1' 'release 1' 'snap readout.png' \
    'press 2' 'release 2' 'snap hidden.png' 'press 2' 'release 2' 'snap shown.png'
  local mark shot
  for shot in readout hidden shown; do
    mark=$(trace_mark)
    case $shot in
      readout) click_at 200 300 1 ;;
      *) click_at 200 300 3 ;;
    esac
    wait_idle "$mark" up
    snap_window "$work/$shot.png"
  done
  expect_same_pixels "$work/readout.png" "$work/reference/readout.png" "$readout_cells"
  expect_same_pixels "$work/hidden.png" "$work/reference/hidden.png"
  expect_same_pixels "$work/shown.png" "$work/reference/shown.png"
  type_key Escape
  wait_exit 20
  expect_normal_end reference
}

# Each way out ends the run through its exit path, with the report
# complete: status 0, except after SIGTERM, which the shell then sees as
# the signal's (143).
test_exit() {
  open_preview 1024x768
  scripted reference
  case $1 in
    both) xdotool mousemove --window "$window" 300 200 mousedown 1 mousedown 3 mouseup 3 mouseup 1 ;;
    esc) type_key Escape ;;
    close) "$send_wm_delete" "$window" || fail "could not ask the window to close" ;;
    destroyed) xdotool windowclose "$window" ;;
    sigterm) kill -TERM "$ogive_pid" ;;
  esac
  wait_exit 20
  local status=0
  [ "$1" != sigterm ] || status=$((128 + 15))
  expect_normal_end reference "$status"
  [ ! -s "$work/err" ] || fail "the program wrote to standard error"
}

# The run on a fresh X server up to WHEN: the preview waiting, or a long
# job's drawing (dxd 0.000002) being shown as it grows.
run_until() {  # WHEN
  if [ "$1" = drawing ]; then
    sed 's/^dxd = .*/dxd = 0.000002/' "$job" >"$work/long.dat"
    job=$work/long.dat
  fi
  scripted "reference_$1"
  rm -rf "$work/desk"
  start_x 1024x768
  start_ogive
  case $1 in
    waiting) wait_idle ;;
    drawing) wait_until 20 "a frame while drawing" grep -q ' present drawing$' "$work/trace" ;;
  esac
}

# The X server killed while the preview waits, and again while a long
# drawing is shown as it grows: the run ends as if the window were closed,
# with the report complete and status 0.
test_server_lost() {
  local when
  for when in waiting drawing; do
    run_until "$when"
    kill -KILL "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    wait_exit 30
    [ "$when" = waiting ] || ! grep -q ' wait$' "$work/trace" || fail "the drawing was complete before the X server went"
    expect_normal_end "reference_$when"
    grep -q 'lost the connection to the X server' "$work/err" || fail "no word of the lost X server"
  done
}

# The X server stopped (SIGSTOP) while the preview waits, and while a long
# drawing is shown: it takes the window's requests and answers none. One
# SIGTERM still ends the run within 2 s, by the signal, with the complete
# report.
test_frozen() {
  local when
  for when in waiting drawing; do
    run_until "$when"
    kill -STOP "$xvfb_pid"
    xvfb_stopped=1
    kill -TERM "$ogive_pid"
    wait_exit 2
    kill -CONT "$xvfb_pid"
    kill -TERM "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid="" xvfb_stopped=""
    [ "$when" = waiting ] || ! grep -q ' wait$' "$work/trace" || fail "the drawing was complete before the X server stopped"
    expect_normal_end "reference_$when" $((128 + 15))
  done
}

# The middle button beeps (silently here, without a sound card) and the
# program goes on waiting.
test_middle() {
  open_preview 1024x768
  scripted reference 'move 300 200' 'press 4' 'release 4'
  local mark
  mark=$(trace_mark)
  click_at 300 200 2
  wait_idle "$mark" up
  ogive_running || fail "the program ended after the middle button"
  type_key Escape
  wait_exit 20
  expect_normal_end reference
}

# Without a desktop the run is headless: with no input it ends at its
# first wait, and the desktop host never started (no trace). A display
# that is named but cannot be opened is said, with the reason; without
# one nothing is said.
test_no_display() {
  scripted reference
  local case
  for case in none empty unreachable; do
    case $case in
      none) ogive_env=(-u DISPLAY -u WAYLAND_DISPLAY) ;;
      empty) ogive_env=(-u WAYLAND_DISPLAY DISPLAY=) ;;
      unreachable) ogive_env=(-u WAYLAND_DISPLAY DISPLAY=:4095) ;;
    esac
    rm -rf "$work/desk"
    start_ogive
    wait_exit 30
    expect_normal_end reference
    [ ! -s "$work/trace" ] || fail "the desktop host started with the display $case"
    case $case in
      unreachable) grep -q '^ogive: no window (.*); the run goes on in the terminal, or headless$' "$work/err" ||
        fail "the unreachable display is not said: $(cat "$work/err")" ;;
      *) [ ! -s "$work/err" ] || fail "the display $case: standard error: $(cat "$work/err")" ;;
    esac
  done
}

# Started from a terminal, the desktop program leaves the terminal exactly
# as it was, also while the window is open.
test_terminal() {
  command -v script >/dev/null 2>&1 || fail "missing tool: script (Debian package bsdutils)"
  start_x 1024x768
  job_folder desk >/dev/null
  scripted reference
  : >"$work/trace"
  local inner
  inner="tty >'$work/tty'; stty -g >'$work/before'; cd '$work/desk' &&
    OGIVE_TRACE_FRAMES='$work/trace' '$ogive' >'$work/out' 2>'$work/err'; echo \$? >'$work/status';
    stty -g >'$work/after'"
  script -qfec "$inner" /dev/null >/dev/null 2>&1 </dev/null &
  ogive_pid=$!
  wait_idle
  window=$(ogive_window)
  [ "$(stty -F "$(cat "$work/tty")" -g)" = "$(cat "$work/before")" ] || fail "the terminal changed while the window was open"
  type_key Escape
  wait_exit 20
  [ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status")"
  cmp -s "$work/before" "$work/after" || fail "the terminal changed"
  cmp -s "$work/desk/OGIVE.OUT" "$work/reference/OGIVE.OUT" || fail "OGIVE.OUT differs from the scripted run's"
}

# ogive --watch in the window: a save draws the new job (the picture of
# the scripted run of that job) and rewrites the report; a saved job that
# is refused keeps both and says why on standard error; Esc ends the run.
test_watch() {
  ogive_args=(--watch)
  open_preview 1024x768
  mkdir -p "$work/step"
  sed 's/^dxd = .*/dxd = 0.2/' "$job" >"$work/step/OGIVE.DAT"
  printf 'snap step.png\n' >"$work/step.script"
  (cd "$work/step" && timeout 60 "$ogive_script" "$work/step.script" >/dev/null 2>&1) || fail "the scripted run failed"
  local mark pointer
  # The pointer stays where the user left it: a new job does not reset it.
  xdotool mousemove 900 700
  pointer=$(xdotool getmouselocation)
  mark=$(trace_mark)
  cp "$work/step/OGIVE.DAT" "$work/desk/OGIVE.DAT"
  wait_idle "$mark"
  [ "$(xdotool getmouselocation)" = "$pointer" ] || fail "the pointer moved: $(xdotool getmouselocation)"
  snap_window "$work/saved.png"
  expect_same_pixels "$work/saved.png" "$work/step/step.png"
  cmp -s "$work/desk/OGIVE.OUT" "$work/step/OGIVE.OUT" || fail "OGIVE.OUT is not the saved job's"
  mark=$(trace_mark)
  printf 'STARTOFDATA\nds = 1\nENDOFDATA\n' >"$work/desk/OGIVE.DAT"
  wait_idle "$mark"
  grep -q 'INVALID JOB IN DATA FILE: ogdiam is missing' "$work/err" || fail "the refusal is not said: $(cat "$work/err")"
  snap_window "$work/refused.png"
  expect_same_pixels "$work/refused.png" "$work/step/step.png"
  cmp -s "$work/desk/OGIVE.OUT" "$work/step/OGIVE.OUT" || fail "a refused job changed OGIVE.OUT"
  type_key Escape
  wait_exit 20
  [ "$ogive_status" = 0 ] || fail "exit status $ogive_status"
}

case $case_name in
  preview | scale | clicks | middle | no_display | terminal | server_lost | frozen | watch)
    # shellcheck disable=SC2119  # no tools beyond the usual ones
    [ "$case_name" = no_display ] || require_tools
    "test_$case_name"
    ;;
  exit_both | exit_esc | exit_close | exit_destroyed | exit_sigterm)
    # shellcheck disable=SC2119
    require_tools
    test_exit "${case_name#exit_}"
    ;;
  *) fail "unknown test case $case_name" ;;
esac
echo "PASS: desktop $case_name"
