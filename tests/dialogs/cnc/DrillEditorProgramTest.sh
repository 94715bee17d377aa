#!/usr/bin/env bash
# The drilling tool and its editor in the whole program, under an X server of its own
# (tests/app/OwnXServer.sh), worked through the dialog probe (tests/app/DialogProbe.sh):
#   DrillEditorProgramTest.sh PROGRAM FIXTURE TOOLS CHECKER PYTHON PIXELS
# FIXTURE is a plate 60 x 40 with a blue full circle of diameter 8 about (20, 20) (plate.riro),
# TOOLS the technology file with tool 1, a drill of diameter 5, CHECKER the program that judges
# the saved G-code, PYTHON PIXELS the screen-pixel reader. The drilling tool of the CAM page and a
# click on the circle open the editor on a new drilling set; the drill T01, the core depth 10, the
# chip break 2 and the full retract after 10 are chosen and taken with OK; "G-Code Update" and
# the program's Save write the program, which must run through the interpreter and go below the
# material top only on the circle's centre, down to z = -10 in pecks of 2.
source "$(dirname "$0")/../../app/ProgramSession.sh" drill_road
source "$(dirname "$0")/CncSetToolSession.sh"
program=$1 fixture=$2 tools=$3 checker=$4 pixels="$5 $6"

saved=$work/plate.nc
open_cnc_drawing "$program" "$fixture" "$tools"
click_blue_object_with "${drilling_button[@]}"
wait_for_probed_dialog 'Drilling / Thread Properties'

# The drilling page: the drill from the tool list makes the core, then the depths and the peck.
choose_listed_tool T01
type_into_control 1995 10
# The probe holds the controls as the editor showed them, bore milling: the chip break, shown
# for drilling since the drill was chosen, stands where the plunge angle stood.
probed_control 2017
[ "$control_visible" = 0 ] || fail "a new drilling set opens on drilling: the road no longer fits it"
type_into_control 1329 2
# Drilling asks for the full-retract depth; the whole depth retracts only at the end.
type_into_control 2020 10
click_control 1
wait_for_probed_close 'Drilling / Thread Properties'
closed_with_tool T01
probed_control 2021 closed
[ "$control_value" = 1 ] || fail "the editor closed without 'Drilling' chosen"
probed_control 1949 closed
[ "$control_value" = 5.000 ] || fail "the editor closed with the core diameter '$control_value'"
wait_for_window '\*plate - Quillmar'

save_generated_program "$saved"

"$checker" "$saved" 20 20 10 2 || fail "the saved program: $(cat "$saved")"
end_without_saving
echo "PASS (drill_road)"
