#!/usr/bin/env bash
# Whole-program case of an operator dialog, under an X server of its own (tests/app/OwnXServer.sh),
# worked through the dialog probe (tests/app/DialogProbe.sh):
#   OperatorDialogProgramTest.sh CASE PROGRAM FIXTURE PYTHON PIXELS
#   thickness  a double-click on the outline of the thickened rectangle opens "Thickening
#              Properties" showing the thickness 1.23456 as 1.2346 and "Current State" chosen; OK
#              without a change leaves the drawing unmodified; a thickness typed and confirmed
#              with Enter is the one the saved file holds.
source "$(dirname "$0")/../../app/ProgramSession.sh" "$1"
source "$(dirname "$0")/../../app/DialogProbe.sh"
source "$(dirname "$0")/OutlineDrawing.sh"
program=$2
fixture=$3
pixels="$4 $5"

use_install_folder_in_english
use_screenshots

open_thickening_dialog() {
  xdotool mousemove "$edge_x" "$ymin" click --repeat 2 --delay 80 1
  wait_for_probed_dialog 'Thickening Properties'
}

# The thickness the file holds, as written.
thickness_in_file() { awk '$1 == "t" { print $2; exit }' "$1"; }

start_on_outline "$fixture" "$program"
edge_x=$((xmin + 20))

case $case_name in
thickness)
  open_thickening_dialog
  probed_control 1718
  [ "$control_value" = 1.2346 ] || fail "the thickness field shows '$control_value'"
  probed_control 2086
  [ "$control_enabled" = 1 ] && [ "$control_value" = 1 ] ||
    fail "'Current State' is not chosen and enabled (enabled $control_enabled, checked $control_value)"
  click_control 1
  wait_for_probed_close 'Thickening Properties'
  # The dialog opened again: the first one's OK has been handled by then.
  rm -f "$QUILLMAR_DIALOG_PROBE"
  open_thickening_dialog
  window_shown '^thick - Quillmar$' || fail "the title is '$(xdotool getwindowname "$window")' after an untouched OK"
  type_into_control 1718 '3'
  xdotool key Return
  wait_for_probed_close 'Thickening Properties'
  wait_for_window '\*thick - Quillmar'
  focus_window "$window"
  xdotool key ctrl+s
  wait_until 60 "the saved title" window_shown '^thick - Quillmar$'
  [ "$(thickness_in_file "$work/thick.riro")" = 3.0000000000 ] ||
    fail "the saved thickness is $(thickness_in_file "$work/thick.riro")"
  ;;
*)
  fail "unknown case"
  ;;
esac
stop_program "$pid"
