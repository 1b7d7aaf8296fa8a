#!/usr/bin/env bash
# run.sh BUILD_DIR SOURCE_DIR
#
# `cmake --install` into a scratch folder, once with --prefix and once with
# DESTDIR under the build's own prefix: exactly the expected files land
# there, the installed program runs the installed example job, and the man
# pages are found by man and pass its warnings and lexgrog.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: run.sh BUILD_DIR SOURCE_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/ogive-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

expected_files="bin/ogive
bin/ogive-script
share/applications/ogive.desktop
share/doc/ogive/README.md
share/doc/ogive/changelog.gz
share/doc/ogive/copyright
share/doc/ogive/examples/OGIVE.DAT
share/icons/hicolor/scalable/apps/ogive.svg
share/man/man1/ogive-script.1.gz
share/man/man1/ogive.1.gz
share/mime/packages/ogive.xml"

# The files below ROOT, one relative path a line, sorted.
files_below() { (cd "$1" && find . -type f -printf '%P\n' | LC_ALL=C sort); }

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || fail "install with --prefix"
[ "$(files_below "$work/prefix")" = "$expected_files" ] ||
  fail "installed with --prefix: $(files_below "$work/prefix" | tr '\n' ' ')"

default_prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
DESTDIR="$work/dest" cmake --install "$build" >"$work/install.log" || fail "install with DESTDIR"
[ "$(files_below "$work/dest$default_prefix")" = "$expected_files" ] ||
  fail "installed with DESTDIR: $(files_below "$work/dest" | tr '\n' ' ')"
[ "$(files_below "$work/dest" | grep -vc "^${default_prefix#/}/")" = 0 ] || fail "files outside $default_prefix"

# The installed program on the installed example job, without a display or
# input: the same report and message as the built program's.
prefix=$work/prefix
mkdir "$work/installed" "$work/built"
cp "$prefix/share/doc/ogive/examples/OGIVE.DAT" "$work/installed/"
cp "$source/examples/OGIVE.DAT" "$work/built/"
cmp -s "$work/installed/OGIVE.DAT" "$work/built/OGIVE.DAT" || fail "the installed example job differs"
for where in installed built; do
  program=$prefix/bin/ogive
  [ "$where" = built ] && program=$build/ogive
  (cd "$work/$where" && env -u DISPLAY -u WAYLAND_DISPLAY "$program" </dev/null >out 2>err) ||
    fail "the $where program failed: $(cat "$work/$where/err")"
done
[ -s "$work/installed/OGIVE.OUT" ] || fail "no report"
cmp -s "$work/installed/OGIVE.OUT" "$work/built/OGIVE.OUT" || fail "the installed program's report differs"
cmp -s "$work/installed/out" "$work/built/out" || fail "the installed program's output differs"
"$prefix/bin/ogive" --check "$work/installed" >/dev/null || fail "ogive --check on the example job"
"$prefix/bin/ogive-script" --version | grep '^ogive-script ' >/dev/null || fail "ogive-script --version"

# The man pages: found through the prefix's man folder, no warnings from
# man, a name line for whatis.
for page in ogive ogive-script; do
  found=$(MANPATH="$prefix/share/man" man -w "$page") || fail "man -w $page"
  [ "$found" = "$prefix/share/man/man1/$page.1.gz" ] || fail "man -w $page gives $found"
  warnings=$(MANWIDTH=80 man --warnings -l "$found" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man --warnings $page: $warnings"
  lexgrog "$found" | grep ": \"$page - " >/dev/null || fail "lexgrog $page: $(lexgrog "$found")"
done
# ogive(1)'s sections, in order, each once (one ENVIRONMENT, one EXIT
# STATUS holding every status).
sections=$(MANWIDTH=80 man -l "$prefix/share/man/man1/ogive.1.gz" 2>/dev/null | grep '^[A-Z]' | sed 1d | tr '\n' '|')
[ "$sections" = "NAME|SYNOPSIS|DESCRIPTION|OPTIONS|EXAMPLES|THE JOB FILE|THE REPORT|THE SHOP SHEET|CHECKING A JOB FILE|TMUX AND GNU SCREEN|FILES|ENVIRONMENT|EXIT STATUS|SEE ALSO|" ] ||
  fail "ogive(1)'s sections: $sections"
statuses=$(MANWIDTH=80 man -l "$prefix/share/man/man1/ogive.1.gz" 2>/dev/null | sed -n '/^EXIT STATUS/,/^SEE ALSO/p' |
  grep -E '^       [0-9]' | tr -s ' ' | tr '\n' '|')
[ "$statuses" = " 0| 1| 2| 128 + signal|" ] || fail "ogive(1)'s exit statuses: $statuses"

# The desktop entry and the job file's type.
desktop-file-validate "$prefix/share/applications/ogive.desktop" || fail "desktop entry"
grep -qx 'Exec=ogive --message-box %f' "$prefix/share/applications/ogive.desktop" || fail "desktop entry's Exec"
# Its actions "Print shop sheet" and "... with full-size template" as a
# launcher runs them (GLib's, through gio), on a job whose folder's name
# needs every kind of quoting: the installed program writes the sheet there
# and the viewer (a stand-in that notes what it was given) is asked to open
# it; the template's action adds the template in the locale's unit (C: mm).
mkdir -p "$work/stand-ins" "$work/a job's \$folder"
cp "$source/examples/OGIVE.DAT" "$work/a job's \$folder/"
# shellcheck disable=SC2016  # the stand-in's own $1, expanded when it runs
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >"%s/opened"\n' "$work" >"$work/stand-ins/xdg-open"
chmod +x "$work/stand-ins/xdg-open"
for action in print-sheet print-template; do
  action_exec=$(sed -n "/^\\[Desktop Action $action\\]/,/^\\[/s/^Exec=//p" "$prefix/share/applications/ogive.desktop")
  [ -n "$action_exec" ] || fail "desktop entry: no action $action"
  printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s\n' "$action" "$action_exec" >"$work/$action.desktop"
  rm -f "$work/opened" "$work/a job's \$folder/OGIVE.PDF"
  LC_ALL=C PATH="$work/stand-ins:$prefix/bin:$PATH" gio launch "$work/$action.desktop" "$work/a job's \$folder/OGIVE.DAT" ||
    fail "gio launch of the desktop action $action"
  for _ in $(seq 300); do [ -s "$work/opened" ] && break; sleep 0.1; done
  [ "$(cat "$work/opened" 2>/dev/null)" = "$work/a job's \$folder/OGIVE.PDF" ] ||
    fail "the desktop action $action opened: $(cat "$work/opened" 2>/dev/null)"
  text=$(pdftotext "$work/a job's \$folder/OGIVE.PDF" -) || fail "the desktop action $action wrote no sheet"
  case $action in
    print-sheet) [[ $text != *"tile A1"* ]] || fail "print-sheet: a template" ;;
    print-template) [[ $text == *"tile A1"* && $text == *"Lengths in millimetres (mm)."* ]] ||
      fail "print-template: no template in mm" ;;
  esac
done
grep -q 'glob pattern="OGIVE.DAT"' "$prefix/share/mime/packages/ogive.xml" || fail "job file type"
echo "installed and checked in $prefix"
