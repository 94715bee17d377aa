#!/usr/bin/env bash
# A newcomer's first programs, in the whole program under an X server of its own
# (tests/app/OwnXServer.sh), worked through the dialog probe (tests/app/DialogProbe.sh):
#   FirstProgramTest.sh CASE PROGRAM CHECKER PYTHON PIXELS
# The program starts from a fresh home (no settings, no documents, no user settings file) with the
# starter data of its own install folder (share/quillmar beside it); a new drawing gets a shape
# drawn with the palette's tools, an operation made with the tool of the CAM page is filled in its
# editor with a starter tool and a starter material and taken with OK, which must show no message;
# "G-Code Update" and the program's Save write the program, and CHECKER (FirstProgramCheck) judges
# it by the interpreter's moves: the tool's speed set and the spindle started before the first cut,
# the depth reached, the material of a milled rectangle on the side of every cut that its milling
# direction asks for with the clockwise spindle (M03): on the right when it climbs, on the left
# when it cuts up, and no rapid below the retract height after the last cut.
#   mill         a rectangle milled outside with the end mill D6 in aluminium, 4 deep in steps of 1
#   mill_upcut   the same milled up-cut, the editor's Up-cut chosen after the tool
#   pocket       a rectangle cleared as a pocket with the end mill D3 in MDF, 3 deep in steps of 1.5
#   drill        a circle drilled at its centre with the drill D5 in softwood, 8 deep in pecks of 5
# Only the depth (and for drilling the pecks) is typed: the speed, feeds, infeeds and climbing come
# from the starter tool's data for the material, and the editor must close with them.
source "$(dirname "$0")/../../app/ProgramSession.sh" "first_$1"
source "$(dirname "$0")/CncSetToolSession.sh"
program=$2
checker=$3
pixels="$4 $5"

# With the window at the corner: the New button, the Design page with its rectangle and circle
# tools, and the CAM page's milling button.
new_button=(16 34)
design_page=(581 37)
rectangle_button=(593 65)
circle_button=(633 65)
milling_button=(556 66)
# The shapes, in screen pixels: a rectangle from (400, 700) to (600, 550), a circle about
# (500, 600) through (540, 600).
rectangle_left=(400 625)
circle_right=(540 600)
# The rectangle in the drawing's millimetres, as those pixels draw it on a fresh start.
rectangle_mm="12.023 17.678 29.422 30.727"

# What the starter data hold (app/install/Quillmar.ctcl), in the units the editor shows (mm/min).
case $case_name in
first_mill | first_mill_upcut)
  tool=T02 material=Aluminium speed=16000 feed_xy=900 feed_z=240 step_z=1.000 depth=4 radius=3 keep=inside
  ;;
first_pocket)
  tool=T01 material=MDF speed=20000 feed_xy=1800 feed_z=600 step_xy=1.500 step_z=1.500 depth=3 radius=1.5
  keep=outside
  ;;
first_drill) tool=T04 material=Softwood speed=10000 feed_z=900 peck=5 depth=8 ;;
*) fail "unknown case" ;;
esac

# Whether the screen pixel at $1, $2 is darker than the drawing's light background.
pixel_dark() {
  local rgb r g b
  rgb=$($pixels "$shot" "$screen_width" pixel "$1" "$2")
  read -r r g b <<<"$rgb"
  [ $((r + g + b)) -lt 600 ]
}

# Whether a curve passes within two pixels of $1, $2 on a fresh screenshot.
curve_near() {
  screenshot
  seen="no curve near $1, $2"
  local d
  for d in -2 -1 0 1 2; do
    pixel_dark $(($1 + d)) "$2" && return 0
    pixel_dark "$1" $(($2 + d)) && return 0
  done
  return 1
}

# Fails unless the control $1 of the closed editor shows $2. Some ids stand twice in a milling
# editor (1596 is feed Z on the tool page and the face-milling button): the page's control, listed
# last, is the one meant.
closed_value() {
  local value
  value=$(probe_record closed "$probed_title" | awk -F'\t' -v id="$1" '$1 == "control" && $2 == id { v = $0 } END { print v }' |
    cut -f 6-)
  [ "$value" = "$2" ] || fail "the editor closed with control $1 showing '$value', not '$2'"
}

# The fresh home: nothing of a user's yet; the starter data come with the program.
[ -z "$(ls -A "$HOME")" ] || fail "the home is not fresh: $(ls -A "$HOME")"
install=$(dirname "$program")/../share/quillmar
[ -s "$install/Quillmar.ctcl" ] && [ -s "$install/Quillmar.ccnf" ] ||
  fail "the program's install folder $install holds no starter data"

cp "$install/Quillmar.ctcl" "$work/starter.ctcl"

use_screenshots
start_program "$program"
pid=$!
wait_for_window Quillmar
main=$window
xdotool windowmove "$main" 0 0 windowsize "$main" 1280 1000
wait_until 60 "the window at the corner" main_at_corner
focus_window "$main"
click "${new_button[@]}"
wait_for_window 'Quillmar1 - Quillmar'

show_page "${design_page[@]}" Design
if [ "$case_name" = first_drill ]; then
  click "${circle_button[@]}"
  click 500 600
  click "${circle_right[@]}"
  wait_until 30 "the circle" curve_near "${circle_right[@]}"
  target=("${circle_right[@]}")
  editor='Drilling / Thread Properties'
  button=("${drilling_button[@]}")
else
  click "${rectangle_button[@]}"
  click 400 700
  click 600 550
  wait_until 30 "the rectangle" curve_near "${rectangle_left[@]}"
  target=("${rectangle_left[@]}")
  editor='CNC Machining Properties'
  button=("${milling_button[@]}")
fi

# The machine box of the CAM page names the machine the program works with.
show_page "${cam_page[@]}" CAM
click "${button[@]}"
xdotool mousemove "${target[@]}"
# The set tool takes the contour under the pointer: the pointer rests on it half a second, so
# that the view has made it the hovered contour before the click.
sleep 0.5
click "${target[@]}"
wait_for_probed_dialog "$editor"
wait_for_dialog "$editor"

# The material first: the tool list marks the tools without data for it.
click_control 1766
xdotool type --delay 50 "$material"
xdotool key Return
case $case_name in
first_mill | first_mill_upcut) click_control 1588 ;; # outside
first_pocket) click_control 1589 ;;                  # pocket, contour-parallel
esac
choose_listed_tool "$tool"
# Climbing comes with the tool's data; up-cut is the user's choice after it.
climb=1 side=right
if [ "$case_name" = first_mill_upcut ]; then
  click_control 1641
  climb=0 side=left
fi
# The depth is the user's own; speed, feeds, infeeds and direction come from the tool's data.
if [ "$case_name" = first_drill ]; then
  type_into_control 1995 "$depth"
  # Drilling asks for the chip-break interval and the full-retract depth: pecks of the drill's
  # infeed, the full retract only at the end.
  type_into_control 1329 "$peck"
  type_into_control 2020 "$depth"
else
  type_into_control 1948 "$depth"
fi
click_control 1
wait_for_probed_close "$editor"
[ ! -s "$QUILLMAR_MESSAGE_LOG" ] || fail "OK showed a message: $(cat "$QUILLMAR_MESSAGE_LOG")"
closed_with_tool "$tool"
closed_value 1590 "$speed"
closed_value 1596 "$feed_z.000"
if [ "$case_name" != first_drill ]; then
  closed_value 1593 "$feed_xy.000"
  closed_value 1604 "$step_z"
  closed_value 1640 "$climb"
  [ -z "${step_xy:-}" ] || closed_value 1600 "$step_xy"
fi
probed_control 1766 closed
[[ $control_value == "$material"* ]] || fail "the editor closed with the material '$control_value'"
wait_for_window '\*Quillmar1 - Quillmar'

saved=$work/first.nc
save_generated_program "$saved"
grep -q "^M03 S$speed\$" "$saved" || fail "the program does not start the spindle at $speed: $(cat "$saved")"
if [ "$case_name" = first_drill ]; then
  "$checker" "$saved" "$speed" "$depth" 10 || fail "the saved program: $(cat "$saved")"
else
  # shellcheck disable=SC2086 # the rectangle's four coordinates
  "$checker" "$saved" "$speed" "$depth" 10 "$keep" $rectangle_mm "$radius" "$side" ||
    fail "the saved program: $(cat "$saved")"
fi
[ ! -s "$QUILLMAR_MESSAGE_LOG" ] || fail "messages were shown: $(cat "$QUILLMAR_MESSAGE_LOG")"
end_without_saving
# Exit wrote the user's own settings files; the starter data stayed as they were, and the user's
# technology file holds them unchanged.
cmp -s "$install/Quillmar.ctcl" "$work/starter.ctcl" || fail "exit changed the install folder's technology file"
cmp -s "$HOME/Documents/Quillmar/Quillmar.ctcl" "$work/starter.ctcl" ||
  fail "the user's technology file is not the starter data: $(cat "$HOME/Documents/Quillmar/Quillmar.ctcl" 2>&1)"
echo "PASS ($case_name)"
