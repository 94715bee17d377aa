#!/usr/bin/env bash
# One whole-program case of the main frame, run under its own X server (tests/app/OwnXServer.sh):
#   FrameProgramTest.sh CASE PROGRAM FIXTURE
# Each case gets a fresh home folder and its own message log; the program is driven with xdotool
# through its menus' keyboard access, judged by its settings file and by screen pixels, and ends
# by SIGTERM with exit status 0.
source "$(dirname "$0")/../ProgramSession.sh" "$1"
program=$2
fixture=$3

mkdir -p "$HOME/.config/Quillmar" "$work/install"
export QUILLMAR_INSTALL_DIR=$work/install
settings=$HOME/.config/Quillmar/Quillmar.conf
cp "$fixture" "$work/rect.riro"

pid=
start() {
  start_program "$program" "$work/rect.riro"
  pid=$!
  wait_for_window 'rect - Quillmar'
  focus_window "$window"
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
language_is() {
  seen="Language=$(setting Language)"
  [ "$seen" = "Language=$1" ]
}

# The status bar (600 pixels in, 6 above the window's bottom) and the menu bar right of its
# last menu are both in the look's bar colour.
dark_bars() {
  seen="status bar $(pixel 600 $(($(window_height) - 6))), menu bar $(pixel 1000 10)"
  [ "$seen" = "status bar 114,114,114, menu bar 114,114,114" ]
}

case $case_name in
dark_look_survives_restart)
  printf '[General]\nLanguage=1033\n' >"$settings"
  start
  # View > Application Style > Style 'Quillmar Dark' (the third style).
  xdotool key --delay 300 alt+v a Down Down Return
  wait_until 60 "the bars in 114,114,114" dark_bars
  stop_program "$pid"
  [ "$(setting ApplicationLook)" = 261 ] || fail "Quillmar.conf holds ApplicationLook=$(setting ApplicationLook)"
  start
  wait_until 60 "the bars in 114,114,114" dark_bars
  stop_program "$pid"
  ;;
language_written_at_once)
  printf '[General]\nLanguage=1031\n' >"$settings"
  start
  # Optionen > Sprache (nach Neustart) > Englisch (German lists Deutsch before Englisch); the
  # language submenu follows "Farben..." and "Voreinstellungen...".
  xdotool key --delay 300 alt+o Down Down Right Down Down Return
  wait_until 60 "Language=2057 in Quillmar.conf while running" language_is 2057
  stop_program "$pid"
  ;;
idle)
  printf '[General]\nLanguage=1033\n' >"$settings"
  start
  # The processor time the idle program uses over 20 seconds, against 5 % of them, once its
  # start-up (slow on a busy machine) has ended: a second in which it used less than 5 %.
  ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  hertz=$(getconf CLK_TCK)
  quiet_second() {
    local first used
    first=$(ticks)
    sleep 1 # the second measured, not a wait for the program
    used=$(($(ticks) - first))
    seen="$((used * 1000 / hertz)) ms of processor time in the last second"
    [ $((used * 20)) -lt "$hertz" ]
  }
  wait_until 120 "the program to be idle" quiet_second
  before=$(ticks)
  sleep 20 # the 20 seconds measured, not a wait for the program
  after=$(ticks)
  used=$(( (after - before) * 1000 / hertz ))
  echo "idle: ${used} ms of processor time in 20 s; ps reports $(ps -o %cpu= -p "$pid") %"
  [ "$used" -lt 1000 ] || fail "the idle program used ${used} ms in 20 s"
  stop_program "$pid"
  ;;
dxf_paste)
  # DXF alone on the clipboard (as a CAD program offers it): Ctrl+V pastes its one line, which
  # the drawing saved with Ctrl+S then holds.
  printf '[General]\nLanguage=1033\n' >"$settings"
  printf '0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n7\n21\n3\n0\nENDSEC\n0\nEOF\n' >"$work/line.dxf"
  before=$(grep -c '^#LINE' "$work/rect.riro" || true)
  start
  xclip -selection clipboard -t application/dxf -i "$work/line.dxf"
  # xclip serves the clipboard from a background copy of itself, which may not own it yet.
  clipboard_offers_dxf() { xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx application/dxf; }
  wait_until 60 "the clipboard to offer DXF" clipboard_offers_dxf
  xdotool key ctrl+v
  wait_for_window '\*rect - Quillmar'
  xdotool key ctrl+s
  wait_for_window 'rect - Quillmar'
  after=$(grep -c '^#LINE' "$work/rect.riro" || true)
  [ "$after" -eq $((before + 1)) ] || fail "$before lines before the paste, $after after it"
  stop_program "$pid"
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
    start_program "$program"
    pid=$!
    # The autosaves are read in the order of their names: the title of the last one shows
    # after both.
    wait_for_window '\*gone - Quillmar'
    kill -s KILL "$pid"
    wait_for_exit "$pid"
    [ -e "$autosave/a.save" ] && [ -e "$autosave/b.save" ] || fail "run $run: an autosave file went"
  done
  ! grep -q -e 'AutoSave' -e 'gone.riro' "$settings" || fail "recent files: $(cat "$settings")"
  ;;
work_folder_dialogs)
  # Started in another working folder (scripts/run.sh starts it in the source tree): the print's
  # PDF file dialog opens beside the drawing, and the first Save As of a new drawing in
  # ~/Documents/Quillmar. A bare name typed into each dialog puts the file there.
  source "$(dirname "$0")/../DialogProbe.sh"
  printf '[General]\nLanguage=1033\n' >"$settings"
  mkdir -p "$work/elsewhere"
  cd "$work/elsewhere"
  start
  main=$window
  xdotool key ctrl+p
  wait_for_probed_dialog Print
  wait_for_window Print
  print_dialog=$window
  # The PDF file is the last printer entry, the only one where the system has no printers.
  probed_control 1139
  [ "$control_value" = "PDF file" ] || { click_control 1139 && xdotool key --delay 300 End Return; }
  click_control 1
  wait_for_probed_close Print
  # The file dialog bears the print dialog's title.
  pdf_dialog_shown() {
    found_window=$(xdotool search --onlyvisible --name '^Print$' 2>/dev/null | grep -vx "$print_dialog" | head -n 1 || true)
    [ -n "$found_window" ]
  }
  wait_until 60 "the PDF file dialog" pdf_dialog_shown
  focus_window "$found_window"
  xdotool type --delay 10 plate
  xdotool key Return
  wait_until 60 "the PDF file beside the drawing" test -s "$work/plate.pdf"
  focus_window "$main"
  xdotool key ctrl+n
  wait_for_window 'Quillmar[0-9]* - Quillmar'
  # File > Save As (the fourth item).
  xdotool key --delay 300 alt+f Down Down Down Return
  wait_for_dialog 'Save As'
  xdotool type --delay 10 first
  xdotool key Return
  wait_until 60 "the drawing in ~/Documents/Quillmar" test -s "$HOME/Documents/Quillmar/first.riro"
  [ -z "$(ls -A "$work/elsewhere")" ] || fail "files in the working folder: $(ls -A "$work/elsewhere")"
  [ "$(setting PrintFolder)" = "$work" ] || fail "the PDF file's folder was not kept: $(cat "$settings")"
  stop_program "$pid"
  ;;
*)
  fail "no such case"
  ;;
esac
[ ! -e "$QUILLMAR_MESSAGE_LOG" ] || fail "unexpected messages: $(cat "$QUILLMAR_MESSAGE_LOG")"
echo "PASS ($case_name)"
