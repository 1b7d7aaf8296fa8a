#!/usr/bin/env bash
# bench.sh [BUILD_DIR]: how the desktop host performs, on a virtual X server.
#
#   start to preview   from starting the program to the complete preview on
#                      screen, for the example job (median of 11 runs;
#                      target: under 60 ms)
#   memory, threads    peak resident memory of a run (/usr/bin/time), and
#                      the threads while the preview waits, before and after
#                      a beep has opened the sound device (target: under
#                      20 MB, at most 3 threads)
#   idle CPU           CPU time used over 10 s of waiting for a click, from
#                      /proc/PID/stat (target: under 1% of one core)
#   click to readout   from the click to the frame with its readout on
#                      screen, over 30 clicks (target: within one frame, 16 ms)
#   long drawing       a job of about 500 000 passes (a million drawing
#                      operations): how long the drawing takes next to the
#                      scripted program, how often the growing picture is
#                      shown, and the longest time without a frame
#
# The times on screen come from the program's OGIVE_TRACE_FRAMES log
# (platform/host/desktop/frame_trace.h). Needs Xvfb, xdotool and ImageMagick, like
# the desktop tests, and /usr/bin/time.
# started_us and clicked_us are set by now_us_into (printf -v).
# shellcheck disable=SC2154
set -euo pipefail

build=${1:-build}
ogive=$(cd "$build" && pwd)/ogive
ogive_script=$(cd "$build" && pwd)/ogive-script
here=$(cd "$(dirname "$0")" && pwd)
job=$here/../../examples/OGIVE.DAT
# shellcheck source=tests/desktop/lib.sh
source "$here/../../tests/desktop/lib.sh"
require_tools /usr/bin/time

start_x 1024x768

# The trace time (microseconds) of the first line after MARK matching
# PATTERN, or of the last line before the first "wait" after the first
# "button up" when PATTERN is "readout".
trace_time() {
  awk -v mark="$1" -v pattern="$2" '
    NR <= mark { next }
    pattern == "readout" {
      if ($0 ~ / button up /) up = $1
      else if (up && $0 ~ / present /) shown = $1
      else if (up && shown && $0 ~ / wait$/) { print up, shown; exit }
      next
    }
    $0 ~ pattern { print $1; exit }' "$work/trace"
}

# The wall clock in microseconds, read by the shell itself: a clock read
# through date(1) would count date's own start and end in the figures.
# (Bash prints its seconds with the locale's decimal mark; digits only.)
# Sets the variable named $1 (started_us, clicked_us) to the time in µs.
now_us_into() { printf -v "$1" '%s' "${EPOCHREALTIME//[!0-9]/}"; }

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
maximum() { sort -n | tail -n 1; }
ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }

end_run() {
  window=$(ogive_window)
  type_key Escape
  wait_exit 20
  [ "$ogive_status" = 0 ] || fail "exit status $ogive_status"
}

# --- start to preview ------------------------------------------------------
: >"$work/starts"
for _ in $(seq 11); do
  rm -rf "$work/desk"
  job_folder desk >/dev/null
  now_us_into started_us
  launch_ogive
  wait_idle
  echo $(($(trace_time 0 ' wait$') - started_us)) >>"$work/starts"
  end_run
done
echo "start to preview:  median $(ms "$(median <"$work/starts")") ms, slowest $(ms "$(maximum <"$work/starts")") ms (11 runs)"

# --- memory and threads ------------------------------------------------------
# The program under /usr/bin/time, which reports its peak resident memory;
# the program itself is time's child.
ogive_prefix=(/usr/bin/time -v -o "$work/time")
threads_now() { awk '/^Threads:/ { print $2 }' "/proc/$(pgrep -P "$ogive_pid")/status"; }
peak_mb() { awk -F: '/Maximum resident/ { printf "%.1f", $2 / 1024 }' "$work/time"; }

rm -rf "$work/desk"
start_ogive
wait_idle
idle_threads=$(threads_now)
end_run
idle_peak=$(peak_mb)
# A beep opens the sound device. SDL's dummy device runs its audio thread as
# a real one does, also on a machine without sound.
rm -rf "$work/desk"
ogive_env=(SDL_AUDIODRIVER=dummy)
start_ogive
wait_idle
window=$(ogive_window)
mark=$(trace_mark)
click_at 300 200 2
wait_idle "$mark" up
beep_threads=$(threads_now)
end_run
beep_peak=$(peak_mb)
ogive_env=() ogive_prefix=()
echo "memory, threads:   peak ${idle_peak} MB resident, ${idle_threads} threads waiting (a run with a beep: ${beep_peak} MB, ${beep_threads} threads after it)"

# --- idle CPU and click to readout -------------------------------------------
rm -rf "$work/desk"
start_ogive
wait_idle
window=$(ogive_window)
# utime + stime in clock ticks, and the scheduler's own count of time on a
# CPU in nanoseconds, which sees what ticks of 10 ms are too coarse for.
ticks() { awk '{ sub(/^.*\) /, ""); split($0, f, " "); print f[12] + f[13] }' "/proc/$ogive_pid/stat"; }
cpu_ns() { awk '{ print $1 }' "/proc/$ogive_pid/schedstat"; }
hz=$(getconf CLK_TCK)
before=$(ticks) before_ns=$(cpu_ns)
sleep 10
after=$(ticks) after_ns=$(cpu_ns)
awk -v t=$((after - before)) -v hz="$hz" -v ns=$((after_ns - before_ns)) 'BEGIN {
  printf "idle CPU:          %.2f%% of one core over 10 s (%d ticks of 1/%d s; %.1f ms on a CPU by the scheduler)\n",
         100 * t / hz / 10, t, hz, ns / 1e6 }'

: >"$work/host_latency" && : >"$work/total_latency"
for i in $(seq 1 30); do
  mark=$(trace_mark)
  now_us_into clicked_us
  click_at $((100 + i * 13)) $((200 + i * 7)) 1
  wait_idle "$mark" up
  read -r up shown < <(trace_time "$mark" readout)
  echo $((shown - up)) >>"$work/host_latency"
  echo $((shown - clicked_us)) >>"$work/total_latency"
done
echo "click to readout:  median $(ms "$(median <"$work/host_latency")") ms, slowest $(ms "$(maximum <"$work/host_latency")") ms" \
  "from the button's release reaching the program (30 clicks)"
echo "                   median $(ms "$(median <"$work/total_latency")") ms, slowest $(ms "$(maximum <"$work/total_latency")") ms" \
  "from starting xdotool's click"
end_run

# --- long drawing --------------------------------------------------------------
job=$work/long.dat
sed 's/^dxd = .*/dxd = 0.000002/' "$here/../../examples/OGIVE.DAT" >"$job"
scripted_started=$(now_ns)
scripted long
scripted_ms=$((($(now_ns) - scripted_started) / 1000000))
rm -rf "$work/desk"
start_ogive
wait_until 120 "the long drawing" idle_after 0
awk -v scripted="$scripted_ms" '
  / window / { open = $1 }
  / present / { n++; if (last) { gap = $1 - last; if (gap > worst) worst = gap } last = $1 }
  / wait$/ { done = $1; exit }
  END { printf "long drawing:      %.0f ms to the complete preview (the whole scripted run: %d ms), %d frames shown (%.0f a second), longest gap %.1f ms\n",
               (done - open) / 1000, scripted, n, n / ((done - open) / 1e6), worst / 1000 }' "$work/trace"
end_run
