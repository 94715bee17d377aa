#!/usr/bin/env bash
# The carving tool and its editor in the whole program, under an X server of its own
# (tests/app/OwnXServer.sh), worked through the dialog probe (tests/app/DialogProbe.sh):
#   CarveEditorProgramTest.sh PROGRAM FIXTURE TOOLS CHECKER PYTHON PIXELS
# FIXTURE is a blue TrueType letter "T" 30 high in DejaVu Sans at (10, 10) (letter.riro), TOOLS
# the technology file with tool 2, a V cutter 6 wide with an angle of 90 degrees, CHECKER the
# program that judges the saved G-code, PYTHON PIXELS the screen-pixel reader. The carving tool
# of the CAM page and a click on the letter open the editor on a new carving set; the V cutter
# T02, the depth 1.5, the Z infeed 0.5 and the XY infeed 0.3 are chosen on the carving page and
# taken with OK; "G-Code Update" and the program's Save write the program, which must run
# through the interpreter and carve inside the letter, its flanks clear of the outline, down to
# z = -1.5.
source "$(dirname "$0")/../../app/ProgramSession.sh" carve_road
source "$(dirname "$0")/CncSetToolSession.sh"
program=$1 fixture=$2 tools=$3 checker=$4 pixels="$5 $6"

saved=$work/letter.nc
open_cnc_drawing "$program" "$fixture" "$tools"
click_blue_object_with "${carving_button[@]}" middle
wait_for_probed_dialog ' Carving Properties'
probed_control 2315
[ "$control_value" = 1 ] || fail "a new carving set opens without 'Carving'"

# The carving page: the V cutter from the tool list, then the depth and the infeeds.
choose_listed_tool T02
type_into_control 1948 1.5
type_into_control 1604 0.5
type_into_control 1600 0.3
click_control 1
wait_for_probed_close ' Carving Properties'
closed_with_tool T02
probed_control 1948 closed
[ "$control_value" = 1.5 ] || fail "the editor closed with the depth '$control_value'"
wait_for_window '\*letter - Quillmar'

save_generated_program "$saved"

"$checker" "$saved" T 30 10 10 1.5 6 90 || fail "the saved program: $(cat "$saved")"
end_without_saving
echo "PASS (carve_road)"
