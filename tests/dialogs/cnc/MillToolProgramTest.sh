#!/usr/bin/env bash
# The CAM page's milling tool in the whole program, under an X server of its own
# (tests/app/OwnXServer.sh), the editor worked through the dialog probe (tests/app/DialogProbe.sh):
#   MillToolProgramTest.sh CASE PROGRAM FIXTURE TOOLS PYTHON PIXELS [CHECKER]
# FIXTURE is a drawing of one closed blue outline 0..100 x 0..50 named "Umriss" (rect.riro), TOOLS
# the technology file with tool 1, an end mill of diameter 6, PIXELS the screenshot reader, CHECKER
# the program that judges saved G-code. In both cases the milling button on the CAM page and a
# click on the outline open the editor "CNC Machining Properties":
#   escape  Escape closes the editor and nothing is made: the drawing stays unmodified, the select
#           tool is back (a double-click on the outline opens its own dialog), and the saved
#           drawing holds the outline as before and no operation.
#   road    the editor is filled (the material "Aluminium", path type "outer", T01, depth 6,
#           step 2) and taken with OK;
#           "G-Code Update" and Save write a program that runs through the interpreter with
#           every cutting point 3 mm (the tool's radius) outside the rectangle, down to z -6.
source "$(dirname "$0")/../../app/ProgramSession.sh" "$1"
source "$(dirname "$0")/../../app/DialogProbe.sh"
source "$(dirname "$0")/MillDrawingSession.sh"
source "$(dirname "$0")/../objects/OutlineDrawing.sh"
program=$2
fixture=$3
tools=$4
pixels="$5 $6"
checker=${7:-}

# The milling button, the first on the CAM page, with the window at the screen's corner.
milling_button=(556 66)

use_screenshots
open_mill_drawing "$program" "$fixture" "$tools"
win_x=0 win_y=0 win_w=1280 win_h=1000
# The view fits the drawing again when the window has its size: the outline is where two
# screenshots in a row show it.
last_box=
outline_settled() {
  outline_shown || return 1
  [ "$box" = "$last_box" ] && return 0
  last_box=$box
  return 1
}
wait_until 60 "the blue outline at its place" outline_settled
read -r xmin ymin xmax ymax <<<"$box"
# A point in the middle of the outline's top edge.
edge_x=$(((xmin + xmax) / 2))

show_page "${cam_page[@]}" CAM
click "${milling_button[@]}"
# The tool takes the contour under the pointer: the click waits until the outline is drawn bold,
# one pixel above its top edge too.
xdotool mousemove "$edge_x" "$ymin"
outline_bold() {
  screenshot
  seen="row above the edge: $($pixels "$shot" "$screen_width" box 0 0 255 $((xmin + 10)) $((ymin - 1)) $((xmax - 10)) $((ymin - 1)))"
  [ "$seen" != "row above the edge: none" ]
}
wait_until 30 "the outline under the pointer" outline_bold
echo "outline $xmin $ymin $xmax $ymax, click at $edge_x $ymin"
xdotool click 1
wait_for_probed_dialog 'CNC Machining Properties'
wait_for_dialog 'CNC Machining Properties'

case $case_name in
escape)
  xdotool key Escape
  wait_for_probed_close 'CNC Machining Properties'
  wait_until 60 "the editor's window to go" window_gone '^CNC Machining Properties$'
  # The outline's own dialog opens on a double-click only with the select tool, and only once
  # the milling tool has finished with the click.
  rm -f "$QUILLMAR_DIALOG_PROBE"
  xdotool mousemove "$edge_x" "$ymin" click --repeat 2 --delay 80 1
  wait_for_probed_dialog 'Area Properties'
  probed_control 1300
  [ "$control_value" = Umriss ] || fail "a double-click on the outline shows '$control_value'"
  window_shown '^mill - Quillmar$' || fail "the title is '$(xdotool getwindowname "$main")' after Escape"
  click_control 2
  wait_for_probed_close 'Area Properties'
  # The drawing saved as it is now: the outline is still a contour of the plane, in no operation.
  rm "$work/mill.riro"
  focus_window "$main"
  xdotool key ctrl+s
  wait_until 60 "the saved drawing" test -s "$work/mill.riro"
  ! grep -q '^#CNC' "$work/mill.riro" || fail "the saved drawing holds an operation: $(cat "$work/mill.riro")"
  grep -q 'name "Umriss"' "$work/mill.riro" || fail "the saved drawing lost the outline: $(cat "$work/mill.riro")"
  [ ! -s "$QUILLMAR_MESSAGE_LOG" ] || fail "messages were shown: $(cat "$QUILLMAR_MESSAGE_LOG")"
  stop_program "$pid"
  ;;
road)
  probed_control 1582
  [[ $control_value == 'T00: '* ]] || fail "the new operation starts with the tool '$control_value'"
  # The drawing has no material yet: it is chosen in the editor, before the tool, whose list
  # shows the tools with their cutting data for the material.
  probed_control 1766
  [ "$control_value" = '- ? -' ] || fail "the new operation starts with the material '$control_value'"
  click_control 1766
  xdotool type --delay 50 'Aluminium'
  xdotool key Return
  fill_outer_mill_editor
  probed_control 1766 closed
  [ "$control_value" = Aluminium ] || fail "the editor closed with the material '$control_value'"
  wait_for_window '\*mill - Quillmar'

  saved=$work/rect.nc
  save_generated_program "$saved"
  "$checker" "$saved" 100 50 3 6 || fail "the saved program: $(cat "$saved")"
  # The drawing saved: the operation holds the outline itself.
  focus_window "$main"
  xdotool key ctrl+s
  wait_until 60 "the saved title" window_shown '^mill - Quillmar$'
  # The outline's record lies between the #BEGIN and #END of the operation's children.
  awk '/^#CNCSET/ { set = depth + 1 }
       /^#BEGIN/ { depth++ }
       /^#END/ { depth--; if (depth < set) set = 0 }
       set && depth >= set && /name "Umriss"/ { found = 1 }
       END { exit !found }' "$work/mill.riro" ||
    fail "the saved drawing holds no operation with the outline: $(cat "$work/mill.riro")"
  grep -q '^#MATERIAL "Aluminium"' "$work/mill.riro" ||
    fail "the saved drawing has not the material chosen in the editor: $(head -n 3 "$work/mill.riro")"
  stop_program "$pid"
  ;;
*)
  fail "unknown case"
  ;;
esac
echo "PASS ($case_name)"
