#!/usr/bin/env bash
# message_box.sh OGIVE JOB
#
# Started as the desktop entry starts it (--message-box), a run that fails
# before the preview opens shows its message in a box on the display and
# waits for it to be closed; started without the option it shows none. The
# message on standard output, the status and the files are the same either
# way.
# The commands that wait_until evals stand in single quotes: they expand
# each time they run.
# shellcheck disable=SC2016
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: message_box.sh OGIVE JOB" >&2; exit 2; }
ogive=$(realpath "$1") job=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/desktop/lib.sh
source "$here/lib.sh"
for tool in Xvfb xdotool xwininfo timeout; do
  command -v "$tool" >/dev/null 2>&1 || fail "missing tool: $tool (Debian packages: xvfb xdotool x11-utils)"
done

# The message box: a top-level window titled "ogive" (the preview's title is
# "ogive - FOLDER"). SDL draws it with the X server's core fonts.
message_box() { xwininfo -root -tree | awk '/^ +0x[0-9a-f]+ "ogive": / {print $1; exit}'; }

# A folder for each way to fail before the preview opens.
failing_folder() {
  local folder=$work/$1
  rm -rf "$folder"
  mkdir -p "$folder"
  case $1 in
    missing) ;;
    refused) printf 'STARTOFDATA\nds = 1\ndxd = 0.1\n' >"$folder/OGIVE.DAT" ;;
    no_report) cp "$job" "$folder/OGIVE.DAT" && mkdir "$folder/OGIVE.OUT" ;;
    no_sheet) cp "$job" "$folder/OGIVE.DAT" && mkdir "$folder/OGIVE.PDF" ;;
  esac
  echo "$folder"
}

expected_out() {
  case $1 in
    missing) printf 'FAILED TO OPEN DATA FILE: OGIVE.DAT\n' ;;
    refused) printf 'INVALID JOB IN DATA FILE: ogdiam is missing (see ogive --check)\n' ;;
    no_report) printf 'FAILED TO OPEN OUTPUT FILE: OGIVE.OUT' ;;
    no_sheet) printf 'FAILED TO WRITE SHEET FILE: OGIVE.PDF\n' ;;
  esac
}

# The system's reason for a job file that cannot be opened or a report that
# cannot be created; nothing else.
expected_err() {
  case $1 in
    missing) printf 'ogive: OGIVE.DAT: No such file or directory\n' ;;
    no_report) printf 'ogive: OGIVE.OUT: Is a directory\n' ;;
    no_sheet) printf 'ogive: OGIVE.PDF: Is a directory\n' ;;
  esac
}

start_x 1024x768
# The shop sheet (the desktop entry's "Print shop sheet") fails the same way.
for failure in missing refused no_report no_sheet; do
  sheet_option=""
  [ "$failure" = no_sheet ] && sheet_option=--sheet
  for option in --message-box ""; do
    folder=$(failing_folder "$failure")
    (cd "$folder" && exec "$ogive" $option $sheet_option >"$work/out" 2>"$work/err" </dev/null) &
    ogive_pid=$!
    if [ -n "$option" ]; then
      # SDL draws the box with the X server's core fonts (xfonts-base); without
      # them it shows none.
      wait_until 20 "the message box ($failure; are xfonts-base installed?)" eval '[ -n "$(message_box)" ]'
      sleep 0.2
      ogive_running || fail "$failure: the program did not wait for the box to be closed"
      xdotool key --window "$(message_box)" Return 2>/dev/null || fail "$failure: could not press Return in the box"
    fi
    wait_exit 20
    [ -z "$(message_box)" ] || fail "$failure $option: a message box is left on screen"
    [ "$ogive_status" = 1 ] || fail "$failure $option: exit status $ogive_status"
    cmp -s "$work/err" <(expected_err "$failure") || fail "$failure $option: standard error: $(cat "$work/err")"
    cmp -s "$work/out" <(expected_out "$failure") || fail "$failure $option: standard output: $(cat -A "$work/out")"
    case $failure in
      missing | refused) [ ! -e "$folder/OGIVE.OUT" ] || fail "$failure $option: OGIVE.OUT created" ;;
      no_report) [ -d "$folder/OGIVE.OUT" ] || fail "no_report $option: OGIVE.OUT replaced" ;;
      no_sheet) if [ ! -d "$folder/OGIVE.PDF" ] || [ -e "$folder/OGIVE.OUT" ]; then fail "no_sheet $option: files changed"; fi ;;
    esac
  done
done

# A run asked to end while it reads a job file that does not end for a
# reader (a sparse file of 50 GB) has failed at nothing: with --message-box
# it shows no box saying the job file could not be opened, and ends at once
# by the signal, saying nothing and leaving no report. (SIGTERM: a shell
# without job control starts it with Ctrl-C's SIGINT ignored; the pty tests
# in tests/e2e/endless_job_e2e_test.cpp send both.)
folder=$work/endless
mkdir -p "$folder"
truncate -s 50G "$folder/OGIVE.DAT"
(cd "$folder" && exec "$ogive" --message-box >"$work/out" 2>"$work/err" </dev/null) &
ogive_pid=$!
bytes_read() {
  local read
  read=$(awk '$1 == "rchar:" {print $2}' "/proc/$ogive_pid/io" 2>/dev/null) || true
  echo "${read:-0}"
}
wait_until 20 "the endless job file to be read" eval '[ "$(bytes_read)" -gt $((8 << 20)) ]'
kill -TERM "$ogive_pid"
wait_until 20 "the interrupted run to end" eval '! ogive_running || [ -n "$(message_box)" ]'
[ -z "$(message_box)" ] || fail "interrupted: a message box after the end request"
wait_exit 20
[ "$ogive_status" = $((128 + 15)) ] || fail "interrupted: exit status $ogive_status"
if [ -s "$work/out" ] || [ -s "$work/err" ]; then fail "interrupted: output: $(cat -A "$work/out" "$work/err")"; fi
[ ! -e "$folder/OGIVE.OUT" ] || fail "interrupted: OGIVE.OUT created"

# A job that runs but has a line that --check flags: with --message-box the
# note's box comes first, and no window until it is closed; the window's
# title then carries the note too. (The box's text is the notifier's, which
# tests/unit/start_up_failure_test.cpp compares.)
folder=$work/flagged
mkdir -p "$folder"
printf 'STARTOFDATA\nwt = 0.1\ntoolt = 1 ; HSS blade, low speeds\ndxd = 0.1\nogdiam = 0.75\noglength = 1\n' \
  >"$folder/OGIVE.DAT"
(cd "$folder" && OGIVE_TRACE_FRAMES="$work/trace" exec "$ogive" --message-box >"$work/out" 2>"$work/err" </dev/null) &
ogive_pid=$!
wait_until 20 "the note's box" eval '[ -n "$(message_box)" ]'
xwininfo -root -tree | grep '"ogive - ' >/dev/null && fail "the window opened before the note's box was closed"
xdotool key --window "$(message_box)" Return 2>/dev/null || fail "flagged: could not press Return in the box"
window=$(ogive_window)
title=$(xdotool getwindowname "$window")
[ "$title" = "ogive - $folder - 1 line of OGIVE.DAT may not mean what it seems: see ogive --check" ] ||
  fail "title is \"$title\""
wait_until 20 "the preview to wait for input" eval 'grep " wait$" "$work/trace" >/dev/null'
type_key Escape
wait_exit 20
[ "$ogive_status" = 0 ] || fail "flagged: exit status $ogive_status"
echo "PASS: desktop message_box"
