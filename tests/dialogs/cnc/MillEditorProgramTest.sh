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
source "$(dirname "$0")/MillDrawingSession.sh"
program=$1
fixture=$2
tools=$3
checker=$4

saved=$work/mill.nc
open_mill_drawing "$program" "$fixture" "$tools"

xdotool mousemove "${operation_in_tree[@]}" click --repeat 2 --delay 80 1
wait_for_probed_dialog 'CNC Machining Properties'
probed_control 1582
[[ $control_value == 'T00: '* ]] || fail "the operation starts with the tool '$control_value'"

fill_outer_mill_editor
wait_for_window '\*mill - Quillmar'

save_generated_program "$saved"

"$checker" "$saved" 50 30 3 6 || fail "the saved program: $(cat "$saved")"
# The edited drawing is not saved.
end_without_saving
echo "PASS (road)"
