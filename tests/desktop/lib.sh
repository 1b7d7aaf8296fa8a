# shellcheck shell=bash
# lib.sh: helpers for the desktop tests (sourced by run.sh and the bench).
# The script that sources it sets job, ogive, ogive_script and window.
# shellcheck disable=SC2154
#
# Each test gets a folder of its own, a virtual X server of its own (Xvfb
# picks a free display number itself and says when it is ready) and the
# program started there with OGIVE_TRACE_FRAMES, whose lines tell when a
# frame is on screen and the program sleeps waiting for input. Whatever
# happens, the program and the X server are killed on the way out.

work=$(mktemp -d "${TMPDIR:-/tmp}/ogive-desktop.XXXXXX")
xvfb_pid=""
xvfb_stopped=""  # set while the test holds the X server stopped
ogive_pid=""
ogive_status=""
ogive_env=()  # env arguments for the program, e.g. (-u DISPLAY)
ogive_prefix=()  # a command the program runs under, e.g. (/usr/bin/time -v -o FILE)

cleanup() {
  if [ -n "$ogive_pid" ]; then kill -KILL "$ogive_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then
    kill -TERM "$xvfb_pid" 2>/dev/null || true
    # A stopped server acts on the request only once continued.
    if [ -n "$xvfb_stopped" ]; then kill -CONT "$xvfb_pid" 2>/dev/null || true; fi
  fi
  wait 2>/dev/null || true
  if [ -n "${OGIVE_KEEP_TEST_FILES:-}" ]; then
    echo "test files kept in $work" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

show_logs() {
  local log
  for log in "$work"/trace "$work"/out "$work"/err "$work"/xvfb.log; do
    if [ -s "$log" ]; then
      echo "--- ${log##*/}" >&2
      tail -n 20 "$log" >&2
    fi
  done
}

fail() {
  echo "FAIL: $*" >&2
  show_logs
  exit 1
}

require_tools() {
  local missing="" tool
  for tool in Xvfb xdotool import convert timeout "$@"; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
  done
  # A missing tool fails the test: passing without running it would hide
  # that the window was never tested.
  [ -z "$missing" ] || fail "missing tools:$missing (Debian packages: xvfb xdotool imagemagick)"
}

now_ns() { date +%s%N; }

# wait_until SECONDS WHAT COMMAND...: polls COMMAND until it succeeds. The
# bound is three times SECONDS (OGIVE_TEST_PATIENCE sets the factor): on a
# busy machine everything takes longer, and a wait that succeeds ends at once.
wait_until() {
  local limit=$(($(now_ns) + $1 * ${OGIVE_TEST_PATIENCE:-3} * 1000000000)) what=$2
  shift 2
  until "$@"; do
    [ "$(now_ns)" -lt "$limit" ] || fail "timed out waiting for $what"
    sleep 0.02
  done
}

# start_x WIDTHxHEIGHT [OPTION...]: a virtual screen of that size; sets
# DISPLAY. Like a desktop's X server, it keeps its state while clients
# come and go (-noreset): a bare Xvfb resets each time its last client
# leaves (every xdotool, import and xwininfo is one), which puts the
# pointer back in the middle and drops a connection made meanwhile. Xvfb
# OPTIONs given take the place of -noreset.
start_x() {
  local options=("${@:2}")
  [ ${#options[@]} -gt 0 ] || options=(-noreset)
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp "${options[@]}" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  wait_until 15 "the X server" grep -q '[0-9]' "$work/display"
  DISPLAY=":$(sed -n 1p "$work/display")"
  export DISPLAY
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}

# A folder holding the job, for one run of one of the programs.
job_folder() {
  mkdir -p "$work/$1"
  cp "$job" "$work/$1/OGIVE.DAT"
  echo "$work/$1"
}

# start_ogive: the desktop program in $work/desk, in the background.
start_ogive() {
  job_folder desk >/dev/null
  launch_ogive
}

# launch_ogive: the same in the folder $work/desk that is already there
# (with the options in the array ogive_args, when it is set).
launch_ogive() {
  : >"$work/trace"
  # env(1) only when there is something for it to do: the bench counts
  # the start from here.
  (cd "$work/desk" && export OGIVE_TRACE_FRAMES="$work/trace" &&
    exec ${ogive_prefix[@]+"${ogive_prefix[@]}"} ${ogive_env[@]+env "${ogive_env[@]}"} \
      "$ogive" ${ogive_args[@]+"${ogive_args[@]}"} >"$work/out" 2>"$work/err" </dev/null) &
  ogive_pid=$!
}

ogive_running() { kill -0 "$ogive_pid" 2>/dev/null; }

# The number of trace lines so far, to look only at what comes after.
trace_mark() { wc -l <"$work/trace"; }

# True once the program sleeps waiting for input after line MARK, having
# first seen a button go up when UP is "up" (a click acted on).
idle_after() {
  ogive_running || fail "the program ended early"
  awk -v mark="$1" -v need_up="${2:-}" '
    NR <= mark { next }
    / button up / { up = 1 }
    / wait$/ && (need_up != "up" || up) { found = 1 }
    END { exit !found }' "$work/trace"
}

wait_idle() { wait_until 20 "the program to wait for input" idle_after "${1:-0}" "${2:-}"; }

# shown_window NAME: the id of a shown window whose name matches NAME (a
# regular expression), once there is one; when none is shown in time the
# test fails and says so.
shown_window() {
  local found
  found=$(timeout "$((20 * ${OGIVE_TEST_PATIENCE:-3}))" xdotool search --sync --onlyvisible --name "$1" |
    sed -n 1p) || true
  [ -n "$found" ] || fail "timed out waiting for a window named $1"
  echo "$found"
}

# The program's window, once it is shown.
ogive_window() { shown_window '^ogive - '; }

# snap_window FILE: the window's picture as a PNG.
snap_window() { import -window "$window" "$1"; }

# same_pixels A B [CROP]: the two pictures (or the same crop of both, as
# WxH+X+Y) are equal pixel for pixel.
raw_rgb() { convert "$1" ${2:+-crop "$2" +repage} -depth 8 rgb:-; }
same_pixels() {
  local a b
  a=$(identify -format '%wx%h' "$1") b=$(identify -format '%wx%h' "$2")
  [ "$a" = "$b" ] || return 1
  cmp -s <(raw_rgb "$1" "${3:-}") <(raw_rgb "$2" "${3:-}")
}

expect_same_pixels() {
  same_pixels "$@" || fail "pictures differ: ${1##*/} ${2##*/} ${3:-}"
}

# scripted NAME LINE...: the scripted program on the same job with the
# script LINES, in $work/NAME; its snapshots land there.
scripted() {
  local name=$1 folder
  shift
  folder=$(job_folder "$name")
  printf '%s\n' "$@" >"$work/$name.script"
  (cd "$folder" && timeout 60 "$ogive_script" "$work/$name.script" >"$work/$name.out" 2>"$work/$name.err") ||
    fail "the scripted run $name failed"
}

# wait_exit SECONDS: waits for the program to end; its status in ogive_status.
wait_exit() {
  local limit=$(($(now_ns) + $1 * ${OGIVE_TEST_PATIENCE:-3} * 1000000000))
  while ogive_running; do
    [ "$(now_ns)" -lt "$limit" ] || fail "the program did not end"
    sleep 0.02
  done
  ogive_status=0
  wait "$ogive_pid" || ogive_status=$?
  ogive_pid=""
}

# The run ended through its exit path: the same report and the same closing
# message as the scripted run REFERENCE, and status STATUS (0 unless given:
# a run ended by a signal's request ends by that signal, 128 + its number).
expect_normal_end() {
  local reference=$1 status=${2:-0}
  [ "$ogive_status" = "$status" ] || fail "exit status $ogive_status, not $status"
  cmp -s "$work/desk/OGIVE.OUT" "$work/$reference/OGIVE.OUT" || fail "OGIVE.OUT differs from the scripted run's"
  cmp -s "$work/out" "$work/$reference.out" || fail "standard output differs from the scripted run's"
}

# Mouse and keys as a user gives them: the real pointer moved into the
# window, buttons pressed there, keys typed while it has the focus.
click_at() {  # X Y BUTTON (X button 3 is the right one)
  xdotool mousemove --window "$window" "$1" "$2" click "$3"
}
type_key() {
  xdotool windowfocus "$window" mousemove --window "$window" 8 8 key "$1"
}
