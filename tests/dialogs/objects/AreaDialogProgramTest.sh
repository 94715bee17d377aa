#!/usr/bin/env bash
# Whole-program cases of the "Area Properties" dialog, under an X server of its own
# (tests/app/OwnXServer.sh), worked through the dialog probe (tests/app/DialogProbe.sh):
#   AreaDialogProgramTest.sh CASE PROGRAM FIXTURE PYTHON PIXELS
#   at_pointer  a double-click on the outline of a closed contour opens "Area Properties" with its
#               top-left corner at the pointer + (10, 10); a name typed into its name field is
#               what the field holds when the dialog is cancelled;
#   right_edge  with the outline 50 pixels from the screen's right edge, the dialog opened there
#               ends at the screen's right edge.
source "$(dirname "$0")/../../app/ProgramSession.sh" "$1"
source "$(dirname "$0")/../../app/DialogProbe.sh"
source "$(dirname "$0")/OutlineDrawing.sh"
program=$2
fixture=$3
pixels="$4 $5"

use_install_folder_in_english
use_screenshots

# Within 2 pixels.
near() { [ $(($1 - $2)) -ge -2 ] && [ $(($1 - $2)) -le 2 ]; }

# Double-clicks the point and waits for the dialog.
open_area_dialog() {
  pointer_x=$1 pointer_y=$2
  xdotool mousemove "$pointer_x" "$pointer_y" click --repeat 2 --delay 80 1
  wait_for_probed_dialog 'Area Properties'
  echo "pointer $pointer_x $pointer_y, dialog $dialog_x $dialog_y $dialog_w $dialog_h"
}

start_on_outline "$fixture" "$program"
# A point on the outline's top edge, high enough in the window that the dialog fits below it.
edge_x=$((xmin + 20))

case $case_name in
at_pointer)
  open_area_dialog "$edge_x" "$ymin"
  near "$dialog_x" $((pointer_x + 10)) && near "$dialog_y" $((pointer_y + 10)) ||
    fail "the dialog's corner is at $dialog_x $dialog_y, not at the pointer + 10"
  probed_control 1300
  [ "$control_value" = Umriss ] || fail "the name field shows '$control_value'"
  type_into_control 1300 'Outline 1'
  click_control 2
  wait_for_probed_close 'Area Properties'
  probed_control 1300 closed
  [ "$control_value" = 'Outline 1' ] || fail "the name field held '$control_value' when it closed"
  ;;
right_edge)
  # The window moved right so that the point on the edge lies 50 pixels from the screen's edge.
  shift_x=$((screen_width - 50 - edge_x))
  xdotool windowmove "$window" $((win_x + shift_x)) "$win_y"
  moved() {
    geometry "$window"
    seen="window at $X"
    [ "$X" -eq $((win_x + shift_x)) ]
  }
  wait_until 60 "the window to move" moved
  open_area_dialog $((screen_width - 50)) "$ymin"
  [ $((dialog_x + dialog_w)) -eq "$screen_width" ] ||
    fail "the dialog ends at $((dialog_x + dialog_w)), the screen at $screen_width"
  near "$dialog_y" $((pointer_y + 10)) || fail "the dialog's top is $dialog_y, not the pointer's + 10"
  click_control 2
  wait_for_probed_close 'Area Properties'
  ;;
*)
  fail "unknown case"
  ;;
esac
stop_program "$pid"
