#!/usr/bin/env bash
# wayland.sh CASE OGIVE OGIVE_SCRIPT JOB
#
# The window on Wayland, under Debian's reference compositor (weston) with a
# runtime folder of the test's own, the program started without DISPLAY:
#   nested    weston in a window of a virtual X server: the program opens its
#             window there, says nothing on standard error, and a
#             termination request ends it with 143 after the report
#   headless  weston without a seat (its headless back end): no window and
#             no crash; the run goes on without one and writes the report
# shellcheck disable=SC2119  # wait_idle takes no arguments here
set -euo pipefail

[ $# -eq 4 ] || { echo "usage: wayland.sh CASE OGIVE OGIVE_SCRIPT JOB" >&2; exit 2; }
case_name=$1 ogive=$2 ogive_script=$3 job=$4
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/desktop/lib.sh
source "$here/lib.sh"

weston_pid=""
trap '[ -z "$weston_pid" ] || kill -TERM "$weston_pid" 2>/dev/null || true; cleanup' EXIT

start_weston() {  # BACK_END
  mkdir -m 700 "$work/runtime"
  XDG_RUNTIME_DIR="$work/runtime" weston --backend="$1" --socket=ogive-test --idle-time=0 \
    >"$work/weston.log" 2>&1 &
  weston_pid=$!
  wait_until 20 "the compositor" test -S "$work/runtime/ogive-test"
  ogive_env=(-u DISPLAY XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=ogive-test)
}

require_tools weston
scripted reference
case $case_name in
  nested)
    start_x 1280x1024
    start_weston x11-backend.so
    start_ogive
    wait_idle
    grep -q ' window 640x480 scale 1$' "$work/trace" || fail "no window"
    kill -TERM "$ogive_pid"
    wait_exit 20
    expect_normal_end reference 143
    [ ! -s "$work/err" ] || fail "the program wrote to standard error: $(cat "$work/err")"
    ;;
  headless)
    unset DISPLAY
    start_weston headless-backend.so
    start_ogive
    wait_exit 30
    expect_normal_end reference
    ! grep -q ' window ' "$work/trace" || fail "a window without a seat"
    grep -q 'the Wayland display gives no window' "$work/err" || fail "no word of the missing window"
    ;;
  *) fail "unknown test case $case_name" ;;
esac
echo "PASS: wayland $case_name"
