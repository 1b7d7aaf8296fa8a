#!/usr/bin/env bash
# wayland.sh CASE OGIVE OGIVE_SCRIPT JOB
#
# The window on Wayland, under Debian's reference compositor (weston) with a
# runtime folder of the test's own, the program started without DISPLAY:
#   nested    weston in a window of a virtual X server: the program opens its
#             window there, the window shows the scripted run's picture
#             under a title bar, the program says nothing on standard
#             error, and a termination request ends it with 143 after the
#             report
#   headless  weston without a seat (its headless back end): no window and
#             no crash; the run goes on without one and writes the report
#   frozen    weston stopped (SIGSTOP) while the preview waits, and while a
#             long drawing is shown: one SIGTERM ends the run within 2 s
#             with 143 and the complete report
# shellcheck disable=SC2119  # wait_idle takes no arguments here
set -euo pipefail

[ $# -eq 4 ] || { echo "usage: wayland.sh CASE OGIVE OGIVE_SCRIPT JOB" >&2; exit 2; }
case_name=$1 ogive=$2 ogive_script=$3 job=$4
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/desktop/lib.sh
source "$here/lib.sh"

weston_pid=""
# A stopped compositor acts on the request only once continued.
trap '[ -z "$weston_pid" ] || { kill -TERM "$weston_pid"; kill -CONT "$weston_pid"; } 2>/dev/null || true; cleanup' EXIT

start_weston() {  # BACK_END [OPTION...]
  mkdir -m 700 "$work/runtime"
  XDG_RUNTIME_DIR="$work/runtime" weston --backend="$1" "${@:2}" --socket=ogive-test --idle-time=0 \
    >"$work/weston.log" 2>&1 &
  weston_pid=$!
  wait_until 20 "the compositor" test -S "$work/runtime/ogive-test"
  ogive_env=(-u DISPLAY XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=ogive-test)
}

# fraction CROP LEVEL SIDE: the share of the pixels in CROP of weston's
# screen whose brightest channel is below (SIDE "dark") or above ("light")
# LEVEL per cent.
fraction() {
  convert "$work/screen.png" -crop "$1" +repage -separate -evaluate-sequence max -threshold "$2%" \
    -format "%[fx:$([ "$3" = dark ] && echo 1-mean || echo mean)]" info:
}

# True once weston's screen shows the scripted run's picture, found by its
# pure black (the first row and column have some), with a title bar just
# above it: nearly all very dark, unlike weston's grey background and its
# panel, with light letters (the title) on it.
picture_under_title_bar() {
  local box x y
  import -window root -crop 1024x600+0+0 +repage "$work/screen.png" || return 1
  # The launcher's icon in the panel's corner has black in it too.
  box=$(convert "$work/screen.png" -fill white +opaque '#000000' -draw 'rectangle 0,0 47,31' -trim \
    -format '%X %Y' info:) || return 1
  read -r x y <<<"${box//+/}"
  [ "$y" -ge 24 ] || return 1
  convert "$work/screen.png" -crop "640x480+$x+$y" +repage "$work/shown.png" || return 1
  same_pixels "$work/shown.png" "$work/reference/preview.png" || return 1
  awk -v dark="$(fraction "640x24+$x+$((y - 24))" 6.3 dark)" \
    -v light="$(fraction "640x24+$x+$((y - 24))" 78 light)" \
    'BEGIN { exit !(dark > 0.75 && light > 0.005) }'
}

require_tools weston
case $case_name in
  nested)
    scripted reference 'snap preview.png'
    start_x 1280x1024
    # weston's own GL renderer shows the window black under Xvfb.
    start_weston x11-backend.so --use-pixman
    # weston draws its cursor where the pointer is in its window (the
    # screen's top-left 1024x600): in its far corner, away from the
    # program's window and its title bar.
    xdotool mousemove 1000 580
    start_ogive
    wait_idle
    grep -q ' window 640x480 scale 1$' "$work/trace" || fail "no window"
    wait_until 20 "the picture under a title bar on weston's screen" picture_under_title_bar
    kill -TERM "$ogive_pid"
    wait_exit 20
    expect_normal_end reference 143
    [ ! -s "$work/err" ] || fail "the program wrote to standard error: $(cat "$work/err")"
    ;;
  headless)
    scripted reference
    unset DISPLAY
    start_weston headless-backend.so
    start_ogive
    wait_exit 30
    expect_normal_end reference
    ! grep -q ' window ' "$work/trace" || fail "a window without a seat"
    grep -q 'the Wayland display gives no window' "$work/err" || fail "no word of the missing window"
    ;;
  frozen)
    long=$work/long.dat
    sed 's/^dxd = .*/dxd = 0.000002/' "$job" >"$long"
    start_x 1280x1024
    for when in waiting drawing; do
      [ "$when" = waiting ] || job=$long
      scripted "reference_$when"
      rm -rf "$work/desk" "$work/runtime"
      start_weston x11-backend.so --use-pixman
      start_ogive
      case $when in
        waiting) wait_idle ;;
        drawing) wait_until 20 "a frame while drawing" grep -q ' present drawing$' "$work/trace" ;;
      esac
      kill -STOP "$weston_pid"
      kill -TERM "$ogive_pid"
      wait_exit 2
      kill -TERM "$weston_pid"
      kill -CONT "$weston_pid"
      wait "$weston_pid" 2>/dev/null || true
      weston_pid=""
      [ "$when" = waiting ] || ! grep -q ' wait$' "$work/trace" || fail "the drawing was complete before the compositor stopped"
      expect_normal_end "reference_$when" 143
    done
    ;;
  *) fail "unknown test case $case_name" ;;
esac
echo "PASS: wayland $case_name"
