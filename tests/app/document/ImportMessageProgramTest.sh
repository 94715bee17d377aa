#!/usr/bin/env bash
# An import as a user runs it, under its own X server (tests/app/OwnXServer.sh):
#   ImportMessageProgramTest.sh CASE PROGRAM FIXTURE
# File > Import > SVG... or HPGL... through the menus' keyboard access, the file named in the file
# dialog, the import dialog confirmed as it opens; the message the import shows is judged in the
# message log and answered, and the program ends by SIGTERM with exit status 0.
source "$(dirname "$0")/../ProgramSession.sh" "$1"
program=$2
fixture=$3

use_install_folder_in_english
cp "$fixture" "$work/rect.riro"

# Imports $1 through the item $2 places below the first of File > Import (Import is the seventh
# item of File), then waits for the message with id $3 and checks that the log holds $4 as it.
import_and_expect() {
  local file=$1 downs=$2 id=$3 expected=$4
  # The file dialog opens in the working folder: the file's name alone names it.
  cd "$work" || fail "no folder $work"
  start_program "$program" "$work/rect.riro"
  local pid=$!
  wait_for_window 'rect - Quillmar'
  focus_window "$window"
  xdotool key --delay 300 alt+f Down Down Down Down Down Down Right
  for _ in $(seq "$downs"); do xdotool key --delay 300 Down; done
  xdotool key --delay 300 Return
  # The file dialog (its caption is the open dialog's).
  wait_for_dialog 'Open'
  xdotool type --delay 100 "$(basename "$file")"
  xdotool key --delay 300 Return
  if [ "$downs" = 3 ]; then
    # The SVG dialog opens at the unit of the file's declared size: OK as it stands.
    wait_for_dialog 'SVG Import'
    xdotool key --delay 300 Return
  fi
  wait_until 120 "the message $id" log_holds "$id"
  [ "$(cat "$QUILLMAR_MESSAGE_LOG")" = "$id	$expected" ] || fail "message log holds: $(cat "$QUILLMAR_MESSAGE_LOG")"
  # The message box answered, the drawing of the file is there.
  wait_for_dialog 'Quillmar'
  xdotool key --delay 300 Return
  wait_for_window "$(basename "${file%.*}")\\($(echo "${file##*.}")\\) - Quillmar"
  stop_program "$pid"
}

case $case_name in
svg)
  printf '%s' '<svg width="200mm" height="100mm" viewBox="0 0 200 100"><text x="10" y="10">Hi</text>' \
    '<image href="a.png" width="5" height="5"/><rect x="0" y="0" width="200" height="100"/></svg>' \
    >"$work/shape.svg"
  import_and_expect "$work/shape.svg" 3 8936 "text 1, image 1 not imported"
  ;;
hpgl)
  printf 'IN;RO90;SP1;PU0,0;PD4000,0,4000,4000;PU;LBlabel\003SP0;' >"$work/plot.plt"
  import_and_expect "$work/plot.plt" 2 8936 "RO 1, LB 1 not imported"
  ;;
*)
  fail "no such case"
  ;;
esac
echo "PASS ($case_name)"
