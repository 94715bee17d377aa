#!/usr/bin/env bash
# One whole-program case of the main frame, run under the X server xvfb-run started:
#   FrameProgramTest.sh CASE PROGRAM FIXTURE
# Each case gets a fresh home folder and its own message log; the program is driven with xdotool
# through its menus' keyboard access, judged by its settings file and by screen pixels, and ends
# by SIGTERM with exit status 0.
set -euo pipefail
case_name=$1
program=$2
fixture=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home
mkdir -p "$HOME/.config/Quillmar" "$work/install"
unset XDG_CONFIG_HOME LC_ALL LC_MESSAGES LANGUAGE
export XDG_CONFIG_DIRS=$work/system-config
export QUILLMAR_INSTALL_DIR=$work/install
export QUILLMAR_MESSAGE_LOG=$work/messages.log
export LANG=C.UTF-8
settings=$HOME/.config/Quillmar/Quillmar.conf
cp "$fixture" "$work/rect.riro"

fail() {
  echo "FAIL ($case_name): $*" >&2
  exit 1
}

pid=
start() {
  "$program" "$work/rect.riro" &
  pid=$!
  sleep 4
  window=$(xdotool search --onlyvisible --name '^rect - Quillmar$' | head -n 1 || true)
  [ -n "$window" ] || fail "no window titled 'rect - Quillmar'"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
}

stop() {
  kill -s TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status"
}

# The colour "r,g,b" of the screen pixel at x, y relative to the window's top-left corner.
pixel() {
  local x y
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root -crop "1x1+$((X + $1))+$((Y + $2))" txt:- | tail -n 1 | sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}

window_height() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "$HEIGHT"
}

setting() { sed -n "s/^$1=//p" "$settings"; }

# The status bar (600 pixels in, 6 above the window's bottom) and the menu bar right of its
# last menu are both in the look's bar colour.
expect_dark_bars() {
  local height status menu
  height=$(window_height)
  status=$(pixel 600 $((height - 6)))
  menu=$(pixel 1000 10)
  [ "$status" = "114,114,114" ] || fail "status bar pixel is $status, not 114,114,114"
  [ "$menu" = "114,114,114" ] || fail "menu bar pixel is $menu, not 114,114,114"
}

case $case_name in
dark_look_survives_restart)
  printf '[General]\nLanguage=1033\n' >"$settings"
  start
  # View > Application Style > Style 'Quillmar Dark' (the third style).
  xdotool key --delay 300 alt+v a Down Down Return
  sleep 1
  expect_dark_bars
  stop
  [ "$(setting ApplicationLook)" = 261 ] || fail "Quillmar.conf holds ApplicationLook=$(setting ApplicationLook)"
  start
  expect_dark_bars
  stop
  ;;
language_written_at_once)
  printf '[General]\nLanguage=1031\n' >"$settings"
  start
  # Optionen > Sprache (nach Neustart) > Englisch (German lists Deutsch before Englisch).
  xdotool key --delay 300 alt+o Right Down Down Return
  sleep 1
  [ "$(setting Language)" = 2057 ] || fail "Quillmar.conf holds Language=$(setting Language) while running"
  stop
  ;;
idle)
  printf '[General]\nLanguage=1033\n' >"$settings"
  start
  # The processor time the idle program uses over 20 seconds, against 5 % of them.
  ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  before=$(ticks)
  sleep 20
  after=$(ticks)
  hertz=$(getconf CLK_TCK)
  used=$(( (after - before) * 1000 / hertz ))
  echo "idle: ${used} ms of processor time in 20 s; ps reports $(ps -o %cpu= -p "$pid") %"
  [ "$used" -lt 1000 ] || fail "the idle program used ${used} ms in 20 s"
  stop
  ;;
dxf_paste)
  # DXF alone on the clipboard (as a CAD program offers it): Ctrl+V pastes its one line, which
  # the drawing saved with Ctrl+S then holds.
  printf '[General]\nLanguage=1033\n' >"$settings"
  printf '0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n7\n21\n3\n0\nENDSEC\n0\nEOF\n' >"$work/line.dxf"
  before=$(grep -c '^#LINE' "$work/rect.riro" || true)
  start
  xclip -selection clipboard -t application/dxf -i "$work/line.dxf"
  xdotool key --delay 300 ctrl+v
  sleep 1
  xdotool key --delay 300 ctrl+s
  sleep 1
  after=$(grep -c '^#LINE' "$work/rect.riro" || true)
  [ "$after" -eq $((before + 1)) ] || fail "$before lines before the paste, $after after it"
  stop
  ;;
recovery)
  # Two autosaves of a run that died: one never saved, one of a file gone since. Both come back
  # modified; a second death leaves both files, and neither enters the recent-file list.
  printf '[General]\nLanguage=1033\n' >"$settings"
  autosave=$HOME/Documents/Quillmar/AutoSave
  mkdir -p "$autosave"
  { printf '"."\n'; cat "$fixture"; } >"$autosave/a.save"
  { printf '"%s"\n' "$work/gone.riro"; cat "$fixture"; } >"$autosave/b.save"
  for run in 1 2; do
    "$program" &
    pid=$!
    sleep 4
    window=$(xdotool search --onlyvisible --name '^\*(Tmp|gone) - Quillmar$' | head -n 1 || true)
    [ -n "$window" ] || fail "run $run: no window titled '*Tmp' or '*gone'"
    kill -s KILL "$pid"
    wait "$pid" || true
    [ -e "$autosave/a.save" ] && [ -e "$autosave/b.save" ] || fail "run $run: an autosave file went"
  done
  ! grep -q -e 'AutoSave' -e 'gone.riro' "$settings" || fail "recent files: $(cat "$settings")"
  ;;
*)
  fail "no such case"
  ;;
esac
[ ! -e "$QUILLMAR_MESSAGE_LOG" ] || fail "unexpected messages: $(cat "$QUILLMAR_MESSAGE_LOG")"
echo "PASS ($case_name)"
