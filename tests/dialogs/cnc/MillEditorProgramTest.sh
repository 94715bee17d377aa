#!/usr/bin/env bash
# The milling editor in the whole program, under an X server of its own (tests/app/OwnXServer.sh),
# worked through the dialog probe (tests/app/DialogProbe.sh):
#   MillEditorProgramTest.sh PROGRAM FIXTURE TOOLS CHECKER
# FIXTURE is a drawing of a 50 x 30 rectangle milled along its centre line (mill.riro), TOOLS the
# technology file with tool 1, an end mill of diameter 6, CHECKER the program that judges the
# saved G-code. A double-click on the operation in the model tree opens its editor; the path type
# "outer", tool T01, depth 6 and step 2 are chosen and taken with OK; "G-Code Update" on the CAM
# page and the program's Save write the program, which must run through the interpreter with
# every cutting point 3 mm (the tool's radius) outside the rectangle.
source "$(dirname "$0")/../../app/ProgramSession.sh" road
source "$(dirname "$0")/../../app/DialogProbe.sh"
program=$1
fixture=$2
tools=$3
checker=$4

use_install_folder_in_english
mkdir -p "$HOME/Documents/Quillmar"
cp "$tools" "$HOME/Documents/Quillmar/Quillmar.ctcl"
cp "$fixture" "$work/mill.riro"
saved=$work/mill.nc

# The main window at the screen's corner with 1280 x 1000 pixels; where the tree's operation,
# the palette's CAM page and its "G-Code Update" button and the program's Save button then are.
operation_in_tree=(115 211)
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

xdotool mousemove "${operation_in_tree[@]}" click --repeat 2 --delay 80 1
wait_for_probed_dialog 'CNC Machining Properties'
probed_control 1582
[[ $control_value == 'T00: '* ]] || fail "the operation starts with the tool '$control_value'"

# "outer": the path type's button, then the roughing page's tool list, depth and step.
click_control 1588
click_control 1582
xdotool type --delay 50 'T01'
xdotool key Return
type_into_control 1948 6
type_into_control 1604 2
click_control 1
wait_for_probed_close 'CNC Machining Properties'
probed_control 1582 closed
[[ $control_value == 'T01: '* ]] || fail "the editor closed with the tool '$control_value'"
probed_control 1588 closed
[ "$control_value" = 1 ] || fail "the editor closed without the path type 'outer'"
wait_for_window '\*mill - Quillmar'

click "${cam_page[@]}"
sleep 0.5
click "${gcode_update[@]}"
sleep 1
click "${save_button[@]}"
# The program was generated after the edit: Save goes straight to the file dialog, without the
# question whether to generate an out-of-date program again.
wait_for_dialog 'Save As'
xdotool type --delay 10 "$saved"
xdotool key Return
wait_until 60 "the saved program" test -s "$saved"
! grep -q '^9620	' "$QUILLMAR_MESSAGE_LOG" || fail "the fresh program was called out of date"

"$checker" "$saved" 50 30 3 6 || fail "the saved program: $(cat "$saved")"
# The edited drawing is not saved: SIGTERM asks, No ends the program.
kill -s TERM "$pid"
wait_for_window Quillmar
focus_window "$window"
xdotool key --window "$window" n
wait_for_exit "$pid"
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status after No"
echo "PASS (road)"
