#!/usr/bin/env bash
# The postprocessor dialog in the whole program, under an X server of its own, worked through
# the menu and the dialog probe:
#   PostprocessorProgramTest.sh PROGRAM FIXTURE TOOLS CHECKER
# "G Code Postprocessor..." of the "CNC Configuration" menu opens the dialog over the active
# configuration; the extension "ngc", numbering on with the increment 10 and OK make it the one in
# use. "G-Code Update" on the CAM page and the program's Save then write prog.ngc, whose lines must be numbered in steps of 10 and run through
# the interpreter (CHECKER).
source "$(dirname "$0")/../../app/ProgramSession.sh" postprocessor
source "$(dirname "$0")/../../app/DialogProbe.sh"
program=$1
fixture=$2
tools=$3
checker=$4

use_install_folder_in_english
mkdir -p "$HOME/Documents/Quillmar"
cp "$tools" "$HOME/Documents/Quillmar/Quillmar.ctcl"
cp "$fixture" "$work/mill.riro"
saved=$work/prog.ngc

# The palette's CAM page, its "G-Code Update" button and the program's Save button with the main
# window at the screen's corner, 1280 x 1000 pixels.
cam_page=(744 37)
gcode_update=(865 130)
save_button=(998 194)

click() { xdotool mousemove "$1" "$2" sleep 0.1 click 1; }

start_program "$program" "$work/mill.riro"
pid=$!
wait_for_window 'mill - Quillmar'
main=$window
xdotool windowmove "$main" 0 0 windowsize "$main" 1280 1000
at_corner() {
  geometry "$main"
  seen="window $X $Y $WIDTH x $HEIGHT"
  [ "$X" -eq 0 ] && [ "$Y" -eq 0 ] && [ "$WIDTH" -eq 1280 ] && [ "$HEIGHT" -eq 1000 ]
}
wait_until 60 "the window at the corner" at_corner
focus_window "$main"

# The "Options" menu by its access key, the menu to its right ("CNC Configuration"), whose
# third item is the postprocessor (Mechanics and Switches and Relays come first).
xdotool key alt+o
sleep 0.5
xdotool key Right
sleep 0.3
xdotool key Down Down Return
postprocessor_shown() {
  local title
  title=$(awk -F'\t' '$1 == "dialog" && $2 == "shown" && index($3, "CNC Configuration: G Code Post Processor") == 1 { t = $3 } END { print t }' \
    "$QUILLMAR_DIALOG_PROBE" 2>/dev/null)
  seen="probe: $(tail -n 1 "$QUILLMAR_DIALOG_PROBE" 2>/dev/null || echo nothing)"
  [ -n "$title" ] || return 1
  postprocessor_title=$title
}
wait_until 60 "the postprocessor dialog" postprocessor_shown
wait_for_probed_dialog "$postprocessor_title"

type_into_control 1469 ngc
probed_control 1468
[ "$control_value" = 1 ] || click_control 1468
# The increment list: its last entry is 10.
click_control 1461
sleep 0.3
xdotool key End Return
sleep 0.3
click_control 1586
wait_for_probed_close "$postprocessor_title"
probed_control 1469 closed
[ "$control_value" = ngc ] || fail "the dialog closed with the extension '$control_value'"
probed_control 1461 closed
[[ $control_value == *10* ]] || fail "the dialog closed with the increment '$control_value'"

focus_window "$main"
click "${cam_page[@]}"
sleep 0.5
click "${gcode_update[@]}"
sleep 1
click "${save_button[@]}"
# The program may count as out of date (drawing it can touch the model's boxes): its question
# is answered with Yes, which generates it again before the file dialog.
save_or_question() { window_shown '^Save As$' || window_shown '^Quillmar$'; }
wait_until 60 "the file dialog or the out-of-date question" save_or_question
if window_shown '^Quillmar$'; then
  focus_window "$found_window"
  xdotool key y
fi
wait_for_dialog 'Save As'
xdotool type --delay 10 "$saved"
xdotool key Return
wait_until 60 "the saved program" test -s "$saved"

"$checker" "$saved" 10 || fail "the saved program: $(cat "$saved")"
stop_program "$pid"
echo "PASS (postprocessor)"
