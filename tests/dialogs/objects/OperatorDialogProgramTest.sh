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
program=$2
fixture=$3
pixels="$4 $5"

use_install_folder_in_english
use_screenshots

# The box of the blue outline (RGB 0, 0, 255) in the main window's part of the screen.
outline_shown() {
  screenshot
  local right=$((win_x + win_w - 1))
  [ "$right" -lt "$screen_width" ] || right=$((screen_width - 1))
  # shellcheck disable=SC2086
  box=$($pixels "$shot" "$screen_width" box 0 0 255 "$win_x" "$win_y" "$right" $((win_y + win_h - 1)))
  seen="outline $box"
  [ "$box" != none ]
}

open_thickening_dialog() {
  xdotool mousemove "$edge_x" "$ymin" click --repeat 2 --delay 80 1
  wait_for_probed_dialog 'Thickening Properties'
}

# The thickness the file holds, as written.
thickness_in_file() { awk '$1 == "t" { print $2; exit }' "$1"; }

cp "$fixture" "$work/thick.riro"
start_program "$program" "$work/thick.riro"
pid=$!
wait_for_window 'thick - Quillmar'
geometry "$window"
win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
wait_until 60 "the blue outline" outline_shown
read -r xmin ymin xmax ymax <<<"$box"
edge_x=$((xmin + 20))

case $case_name in
thickness)
  open_thickening_dialog
  probed_control 1718
  [ "$control_value" = 1.2346 ] || fail "the thickness field shows '$control_value'"
  probed_control 2086
  [ "$control_enabled" = 1 ] || fail "'Current State' is disabled"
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
