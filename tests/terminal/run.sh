#!/usr/bin/env bash
# run.sh CASE OGIVE OGIVE_SCRIPT JOB
#
# One test of the terminal host in a real terminal emulator: xterm on a
# virtual X server, the program run in it from a shell without DISPLAY, as
# over SSH. The terminal is photographed and clicked as a user would; the
# scripted program's snapshots of the same input are the reference.
#   sixel    xterm as a VT340: the picture as sixel, pixel for pixel
#   symbols  xterm as it starts by default: braille symbols in true colour
#   term_xterm  the same with TERM=xterm (8 colours in terminfo) and no
#            COLORTERM: direct colour found by asking the terminal
#   mlterm   Debian's mlterm (sixel, its own terminfo entry): the picture
#            pixel for pixel, with its black background, wherever it lies
#   kitty    Debian's kitty (its graphics protocol; on Mesa's software GL):
#            the same
#   tmux, screen  the program inside tmux and inside GNU screen (Debian's
#            own settings) in xterm: the picture, a click's readout as
#            text, the end, and the terminal clean afterwards
# The commands that wait_until evals stand in single quotes: they expand
# each time they run.
# shellcheck disable=SC2016
set -euo pipefail

[ $# -eq 4 ] || { echo "usage: run.sh CASE OGIVE OGIVE_SCRIPT JOB" >&2; exit 2; }
case_name=$1 ogive=$2 ogive_script=$3 job=$4
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/desktop/lib.sh
source "$here/../desktop/lib.sh"

cols=120 rows=42 border=2

# The shell in the terminal: marks the screen, notes the terminal's
# settings, runs the program, notes them again and has xterm print its
# screen (the user's text, back after the run) to a file.
write_shell() {
  local colours='export COLORTERM=truecolor'
  [ "$case_name" = term_xterm ] && colours='unset COLORTERM; export TERM=xterm'
  # Terminals of other makes as they set themselves up.
  if [ "$case_name" = mlterm ] || [ "$case_name" = kitty ]; then colours=':'; fi
  cat >"$work/shell.sh" <<EOF
cd '$work/desk' || exit 1
unset DISPLAY WAYLAND_DISPLAY
$colours
echo \$\$ >'$work/shell.pid'
printf 'text before the run\n'
stty -g >'$work/before'
'$ogive' 2>'$work/err'
status=\$?
# The settings first: the test reads them once the status is there.
stty -g >'$work/after'
echo \$status >'$work/status'
printf '\033[i'
sleep 300
EOF
}

# A multiplexer's server of this test's own, in the test's folder, ended
# with the test.
export TMUX_TMPDIR="$work" SCREENDIR="$work/screens"
multiplexer=()
case $case_name in
  tmux) multiplexer=(tmux -L ogive-test -f /dev/null new-session -x "$cols" -y "$rows" ';' set -g status off ';'
    new-window -k -t 0) ;;
  screen) multiplexer=(screen -U -S ogive-test) ;;  # UTF-8, as in a UTF-8 locale
esac
quit_multiplexer() {
  case $case_name in
    tmux) tmux -L ogive-test kill-server 2>/dev/null || true ;;
    screen) screen -S ogive-test -X quit 2>/dev/null || true ;;
  esac
}
trap 'quit_multiplexer; cleanup' EXIT

start_terminal() {
  job_folder desk >/dev/null
  write_shell
  case $case_name in
    mlterm)
      mlterm --sb=false -g "${cols}x${rows}" --fontsize 12 --title ogive-terminal-test -e sh "$work/shell.sh" \
        >"$work/terminal.log" 2>&1 &
      ;;
    kitty)
      LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE -o font_size=9 -o remember_window_size=no \
        -o initial_window_width="${cols}c" -o initial_window_height="${rows}c" --title ogive-terminal-test \
        sh "$work/shell.sh" >"$work/terminal.log" 2>&1 &
      ;;
  esac
  if [ "$case_name" = mlterm ] || [ "$case_name" = kitty ]; then
    ogive_pid=$!
    window=$(shown_window '^ogive-terminal-test$')
    return
  fi
  local emulation=()
  [ "$case_name" = sixel ] && emulation=(-ti vt340)
  xterm ${emulation[@]+"${emulation[@]}"} +sb -b "$border" -geometry "${cols}x${rows}" \
    -fa 'DejaVu Sans Mono:antialias=false' -fs 9 -T ogive-terminal-test \
    -xrm "XTerm*printerCommand: cat > '$work/screen.txt'" -xrm 'XTerm*printAttributes: 0' \
    -e ${multiplexer[@]+"${multiplexer[@]}"} sh "$work/shell.sh" >"$work/xterm.log" 2>&1 &
  ogive_pid=$!  # the terminal: killed on the way out, with the program in it
  window=$(shown_window '^ogive-terminal-test$')
  local w h
  w=$(xdotool getwindowgeometry --shell "$window" | awk -F= '/^WIDTH/ {print $2}')
  h=$(xdotool getwindowgeometry --shell "$window" | awk -F= '/^HEIGHT/ {print $2}')
  cell_w=$(((w - 2 * border) / cols)) cell_h=$(((h - 2 * border) / rows))
}

# The program in the terminal, once it runs.
program_pid() {
  local shell
  shell=$(cat "$work/shell.pid" 2>/dev/null) || return 1
  awk '{print $1}' "/proc/$shell/task/$shell/children" 2>/dev/null
}

program_asleep() {
  local pid
  pid=$(program_pid) && [ -n "$pid" ] && [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" = S ]
}

# The program sleeps, waiting for input, and the terminal shows the same
# picture twice in a row.
settled() {
  program_asleep || return 1
  import -window "$window" "$work/settle_a.png"
  sleep 0.2
  program_asleep || return 1
  import -window "$window" "$work/settle_b.png"
  same_pixels "$work/settle_a.png" "$work/settle_b.png"
}
wait_settled() { wait_until 20 "the terminal to settle" settled; }

snap() { import -window "$window" "$1"; }

# Colours as a terminal shows them may be a step off the palette (sixel
# gives colours in percent).
near_pixels() {
  local a b
  a=$(identify -format '%wx%h' "$1") b=$(identify -format '%wx%h' "$2")
  [ "$a" = "$b" ] || return 1
  [ "$(compare -metric AE -fuzz 2% "$1" "$2" null: 2>&1)" = 0 ]
}

# The window point over screen pixel X Y of a picture at origin X0 Y0 and
# SCALE_NUM/SCALE_DEN window pixels per screen pixel.
click_screen_pixel() {  # X Y BUTTON
  xdotool mousemove --window "$window" $((x0 + ($1 * scale_num + scale_num / 2) / scale_den)) \
    $((y0 + ($2 * scale_num + scale_num / 2) / scale_den)) click "$3"
}

# The run ends with Esc: status 0, the terminal's settings as before, the
# report and the closing line as the scripted run's, and the terminal's own
# text back on its screen.
expect_end_after_esc() {
  xdotool windowfocus "$window" mousemove --window "$window" 8 8 key Escape 2>/dev/null
  wait_until 20 "the program to end" test -s "$work/status"
  [ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status")"
  cmp -s "$work/before" "$work/after" || fail "the terminal's settings changed"
  cmp -s "$work/desk/OGIVE.OUT" "$work/reference/OGIVE.OUT" || fail "OGIVE.OUT differs from the scripted run's"
  wait_until 10 "the terminal's screen" test -s "$work/screen.txt"
  [ "$(head -n 1 "$work/screen.txt")" = "text before the run" ] || fail "the terminal's text is not back"
  [ "$(sed -n 2p "$work/screen.txt")" = "data written to: OGIVE.OUT" ] || fail "no closing line after the text"
  [ ! -s "$work/err" ] || fail "the program wrote to standard error"
}

# Sixel at scale 1: every pixel of the picture as the scripted snapshot
# has it; a click gives the readout, right clicks hide and show the menu.
test_sixel() {
  start_terminal
  local pic_cols=$(((640 + cell_w - 1) / cell_w)) pic_rows=$(((480 + cell_h - 1) / cell_h))
  # The picture stands at whole cells: halve the cells first.
  # shellcheck disable=SC2017
  x0=$((border + (cols - pic_cols) / 2 * cell_w)) y0=$((border + (rows - 1 - pic_rows) / 2 * cell_h))
  scale_num=1 scale_den=1
  local crop="640x480+$x0+$y0" shot
  wait_settled
  for shot in first readout hidden shown; do
    case $shot in
      readout) click_screen_pixel 200 300 1 ;;
      hidden | shown) click_screen_pixel 400 300 3 ;;
    esac
    wait_until 10 "the $shot picture" eval \
      'snap "$work/$shot.png" && convert "$work/$shot.png" -crop "$crop" +repage "$work/$shot.crop.png" &&
       near_pixels "$work/$shot.crop.png" "$work/reference/$shot.png"'
  done
  expect_end_after_esc
}

# Symbols fill whole cells: every colour the snapshot shows is on screen
# and no other; a click changes the readout's cells alone, a right click
# the menu's alone.
test_symbols() {
  start_terminal
  # 4:3 over cells of cell_w x cell_h pixels, as the host lays it out.
  local pic_rows=$rows pic_cols=$(((rows * cell_h * 4 + cell_w * 3 / 2) / (cell_w * 3)))
  if [ "$pic_cols" -gt "$cols" ]; then
    pic_cols=$cols pic_rows=$(((cols * cell_w * 3 + cell_h * 2) / (cell_h * 4)))
  fi
  # The picture stands at whole cells: halve the cells first.
  # shellcheck disable=SC2017
  x0=$((border + (cols - pic_cols) / 2 * cell_w)) y0=$((border + (rows - pic_rows) / 2 * cell_h))
  scale_num=$((pic_cols * cell_w)) scale_den=640
  local crop="$((pic_cols * cell_w))x$((pic_rows * cell_h))+$x0+$y0"
  wait_settled
  snap "$work/first.png"
  convert "$work/first.png" -crop "$crop" +repage "$work/first.crop.png"
  local want got
  want=$(convert "$work/reference/first.png" -unique-colors -depth 8 txt:- | awk 'NR > 1 {print $3}' | sort)
  got=$(convert "$work/first.crop.png" -unique-colors -depth 8 txt:- | awk 'NR > 1 {print $3}' | sort)
  [ "$want" = "$got" ] || fail "the picture's colours differ: want $(printf '%s' "$want" | tr '\n' ' ') got $(printf '%s' "$got" | tr '\n' ' ')"

  # Screen pixels X0..X1, Y0..Y1 as a window region, one cell wider around.
  changed_only_within() {  # BEFORE AFTER X0 Y0 X1 Y1
    local box bx by bw bh
    box=$(compare "$1" "$2" -compose src -highlight-color white -lowlight-color black miff:- 2>/dev/null |
      convert - -trim -format '%w %h %X %Y' info:)
    read -r bw bh bx by <<<"${box//+/ }"
    [ $((bx)) -ge $((x0 + $3 * scale_num / scale_den - cell_w)) ] &&
      [ $((by)) -ge $((y0 + $4 * scale_num / scale_den - cell_h)) ] &&
      [ $((bx + bw)) -le $((x0 + ($5 + 1) * scale_num / scale_den + cell_w)) ] &&
      [ $((by + bh)) -le $((y0 + ($6 + 1) * scale_num / scale_den + cell_h)) ]
  }
  local before=first step
  for step in readout:200:300:1:472:16:591:31 hidden:400:300:3:0:0:160:48 shown:400:300:3:0:0:160:48; do
    IFS=: read -r shot x y button rx0 ry0 rx1 ry1 <<<"$step"
    click_screen_pixel "$x" "$y" "$button"
    wait_until 10 "the $shot picture" eval \
      'snap "$work/$shot.png" && ! same_pixels "$work/$shot.png" "$work/$before.png"'
    wait_settled
    snap "$work/$shot.png"
    changed_only_within "$work/$before.png" "$work/$shot.png" "$rx0" "$ry0" "$rx1" "$ry1" ||
      fail "the $shot click changed the screen outside its cells"
    before=$shot
  done
  same_pixels "$work/shown.png" "$work/readout.png" || fail "the menu did not come back as it was"
  expect_end_after_esc
}

# A terminal of another make, whose cells the test does not measure: the
# picture is found by its white frame (the scripted snapshot's white spans
# its whole width from its top-left corner); then, as in xterm's sixel
# case, every pixel of it as the snapshot has it (so its background is the
# palette's black and its white lines are there), a click's readout, the
# menu hidden and shown, and Esc.
white_box() {  # PICTURE: its white pixels' box as "W H X Y", the window's edge (mlterm's frame) left out
  local w h x y
  read -r w h x y <<<"$(convert "$1" -shave 4x4 +repage -fill black +opaque white -trim -format '%w %h %X %Y' info: |
    tr -d +)"
  echo "$w $h $((x + 4)) $((y + 4))"
}

test_found_picture() {
  start_terminal
  wait_settled
  snap "$work/found.png"
  local w h
  read -r w h x0 y0 <<<"$(white_box "$work/found.png")"
  if [ "$w" -le 0 ] || [ $((w % 640)) != 0 ]; then
    fail "no picture of whole pixels on the terminal (white box $w x $h)"
  fi
  scale_num=$((w / 640)) scale_den=1
  local crop="$((640 * scale_num))x$((480 * scale_num))+$x0+$y0" shot shots=(first readout hidden shown)
  # mlterm blanks the pixel rows of a cell that a sixel image's last band
  # leaves out, so the menu's update there cuts the label below it: only
  # the picture and the readout are compared (the menu is left to a change
  # in the picture's writer).
  [ "$case_name" = mlterm ] && shots=(first readout)
  for shot in "${shots[@]}"; do
    case $shot in
      readout) click_screen_pixel 200 300 1 ;;
      hidden | shown) click_screen_pixel 400 300 3 ;;
    esac
    # Where the terminal reports the mouse by cells, the readout is of the
    # cell's centre: the readout's own box is left out of the comparison,
    # and must show the readout's white figures instead.
    local masked=()
    [ "$shot" = first ] || masked=(-fill black -draw "rectangle $((472 * scale_num)),$((16 * scale_num)) \
      $((592 * scale_num - 1)),$((32 * scale_num - 1))")
    convert "$work/reference/$shot.png" -sample "$((scale_num * 100))%" ${masked[@]+"${masked[@]}"} "$work/$shot.want.png"
    wait_until 10 "the $shot picture" eval \
      'snap "$work/$shot.png" && convert "$work/$shot.png" -crop "$crop" +repage "$work/$shot.crop.png" &&
       convert "$work/$shot.crop.png" ${masked[@]+"${masked[@]}"} "$work/$shot.masked.png" &&
       near_pixels "$work/$shot.masked.png" "$work/$shot.want.png"'
    if [ "$shot" = readout ]; then
      [ "$(convert "$work/$shot.crop.png" -crop "$((120 * scale_num))x$((16 * scale_num))+$((472 * scale_num))+$((16 * scale_num))" \
        +repage -fill black +opaque white -format '%[fx:mean>0?1:0]' info:)" = 1 ] || fail "no readout after the click"
    fi
  done
  xdotool windowfocus "$window" mousemove --window "$window" 8 8 key Escape 2>/dev/null
  wait_until 20 "the program to end" test -s "$work/status"
  [ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status")"
  cmp -s "$work/before" "$work/after" || fail "the terminal's settings changed"
  cmp -s "$work/desk/OGIVE.OUT" "$work/reference/OGIVE.OUT" || fail "OGIVE.OUT differs from the scripted run's"
  [ ! -s "$work/err" ] || fail "the program wrote to standard error"
}

# Inside a multiplexer: the picture (symbols, as neither passes pixels
# on), a click's readout as the multiplexer's own text, the end with Esc
# (twice under screen, which holds a lone Esc while mouse reports are on),
# the terminal's settings as before and its screen clean: under tmux the
# user's text back, under screen (whose alternate screen Debian leaves off)
# the closing line at the top of a cleared screen.
pane_text() {
  case $case_name in
    tmux) tmux -L ogive-test capture-pane -p -t 0 >"$work/pane.txt" ;;
    screen)
      rm -f "$work/pane.txt"
      screen -S ogive-test -X hardcopy "$work/pane.txt"
      wait_until 10 "the screen's copy" test -e "$work/pane.txt"
      ;;
  esac
}
pane_has() { pane_text && grep -E "$1" "$work/pane.txt" >/dev/null; }

test_multiplexed() {
  start_terminal
  wait_settled
  pane_has 'Exit \(RL or Esc\)' || fail "no menu text in the pane"
  # The picture's colours on the terminal (screen's copy keeps only each
  # character's low byte, so the symbols are not read from it).
  snap "$work/first.png"
  [ "$(convert "$work/first.png" -unique-colors -depth 8 txt:- | awk 'NR > 1' | wc -l)" -ge 5 ] ||
    fail "no picture on the terminal"
  xdotool mousemove --window "$window" $((border + cols * cell_w / 2)) $((border + rows * cell_h * 2 / 3)) click 1
  wait_until 10 "the readout" pane_has '[-+]?[0-9]+\.[0-9]{3},[-+]?[0-9]+\.[0-9]{3}'
  wait_settled
  xdotool windowfocus "$window" key Escape 2>/dev/null
  if [ "$case_name" = screen ]; then xdotool windowfocus "$window" key Escape 2>/dev/null; fi
  wait_until 20 "the program to end" test -s "$work/status"
  [ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status")"
  cmp -s "$work/before" "$work/after" || fail "the terminal's settings changed"
  cmp -s "$work/desk/OGIVE.OUT" "$work/reference/OGIVE.OUT" || fail "OGIVE.OUT differs from the scripted run's"
  [ ! -s "$work/err" ] || fail "the program wrote to standard error"
  pane_text
  local first second
  first=$(sed -n 1p "$work/pane.txt") second=$(sed -n 2p "$work/pane.txt")
  if [ "$case_name" = tmux ]; then
    [ "$first" = "text before the run" ] || fail "the terminal's text is not back: $first"
    [ "$second" = "data written to: OGIVE.OUT" ] || fail "no closing line after the text: $second"
  else
    [ "$first" = "data written to: OGIVE.OUT" ] || fail "the closing line is not at the top: $first"
    [ -z "$(sed -n '2,$p' "$work/pane.txt" | tr -d ' \n')" ] || fail "the screen is not clean below the closing line"
  fi
}

require_tools xterm compare
if ! command -v fc-list >/dev/null || ! fc-list : family | grep -F 'DejaVu Sans Mono' >/dev/null; then
  fail "missing font DejaVu Sans Mono (Debian package fonts-dejavu-core)"
fi
start_x 1600x1200
scripted reference 'snap first.png' 'move 200 300' 'press 1' 'release 1' 'snap readout.png' \
  'press 2' 'release 2' 'snap hidden.png' 'press 2' 'release 2' 'snap shown.png'
case $case_name in
  sixel | symbols) "test_$case_name" ;;
  term_xterm) test_symbols ;;
  mlterm | kitty)
    require_tools "$case_name"
    test_found_picture
    ;;
  tmux | screen)
    require_tools "$case_name"
    test_multiplexed
    ;;
  *) fail "unknown test case $case_name" ;;
esac
echo "PASS: terminal $case_name"
