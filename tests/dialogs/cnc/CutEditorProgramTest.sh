#!/usr/bin/env bash
# The beam and drag-knife editors in the whole program, under an X server of their own
# (tests/app/OwnXServer.sh), worked through the dialog probe (tests/app/DialogProbe.sh):
#   CutEditorProgramTest.sh CASE PROGRAM FIXTURE TOOLS CHECKER
# FIXTURE is a drawing of one closed 100 x 50 rectangle (rect.riro), TOOLS a technology file,
# CHECKER the program that judges the saved G-code (CutRoadCheck). The set tool of the CAM page
# is clicked on the rectangle's outline and its editor filled by control id:
#   beam  the path type "outer", beam diameter 0.2, feed 20 mm/min, one loop; then the tab tool
#         places a tab (width 1, overhang 1, the tool's values) on the bottom side. The program
#         must cut 0.1 outside the rectangle with the beam on, and cross the tab with it off. The
#         path's corners are arcs of the beam's radius, 0.157 mm long: shorter than the drawing's
#         polyline tolerance (0.5 mm), they must still be cut as arcs.
#   drag  trail 0.5, cutting depth 1; the knife must run along the sides at that depth and
#         swivel about the corners.
# "G-Code Update" on the CAM page and the program's Save write the program; the interpreter runs
# it and the checker judges its moves.
source "$(dirname "$0")/../../app/ProgramSession.sh" "$1"
source "$(dirname "$0")/../../app/DialogProbe.sh"
source "$(dirname "$0")/MillDrawingSession.sh"
case=$1
program=$2
fixture=$3
tools=$4
checker=$5

# With the window at the corner: the CAM page's drag-knife, beam and tab buttons, and points of
# the rectangle's outline in the drawing view, which shows it from (258, 807) to (1242, 315):
# the left side's middle and a point of the bottom side at x = 40.
drag_button=(643 65)
beam_button=(670 65)
tab_button=(617 130)
left_side=(258 561)
bottom_side=(652 807)

saved=$work/cut.nc
open_mill_drawing "$program" "$fixture" "$tools"
show_page "${cam_page[@]}" CAM

case $case in
beam)
  click "${beam_button[@]}"
  click "${left_side[@]}"
  wait_for_probed_dialog 'CNC Beam Cutting/Engraving Properties'
  click_control 1588 # outer
  type_into_control 2142 0.2
  type_into_control 1593 20
  type_into_control 2099 1
  click_control 1
  wait_for_probed_close 'CNC Beam Cutting/Engraving Properties'
  probed_control 2142 closed
  [ "$control_value" = 0.2 ] || fail "the editor closed with the diameter '$control_value'"
  wait_for_window '\*mill - Quillmar'
  click "${tab_button[@]}"
  click "${bottom_side[@]}"
  # The tab tool places the tab while it handles the click; Escape, which ends the tool, waits
  # half a second for that, as the drawing shows no state the probe records.
  sleep 0.5
  focus_window "$main"
  xdotool key Escape
  save_generated_program "$saved"
  "$checker" beam "$saved" 100 50 0.1 20 1 1 || fail "the saved program: $(cat "$saved")"
  ;;
drag)
  click "${drag_button[@]}"
  click "${left_side[@]}"
  wait_for_probed_dialog 'CNC Drag Knife Properties'
  type_into_control 2203 0.5
  type_into_control 2202 1
  click_control 1
  wait_for_probed_close 'CNC Drag Knife Properties'
  probed_control 2202 closed
  [ "$control_value" = 1 ] || fail "the editor closed with the cutting depth '$control_value'"
  wait_for_window '\*mill - Quillmar'
  save_generated_program "$saved"
  "$checker" drag "$saved" 100 50 0.5 1 || fail "the saved program: $(cat "$saved")"
  ;;
*) fail "no case '$case'" ;;
esac

end_without_saving
echo "PASS ($case)"
