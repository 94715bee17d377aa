# A machining set made in the whole program with a tool of the palette's CAM page, for the roads
# of the drilling and carving editors; sourced after tests/app/ProgramSession.sh, it brings
# tests/app/DialogProbe.sh and MillDrawingSession.sh (the CAM page, "G-Code Update", Save):
#   open_cnc_drawing PROGRAM FIXTURE TOOLS   as open_mill_drawing, for a drawing of any name: the
#                                            window's title is the fixture's name
#   blue_object_box                          the box of the blue pixels (RGB 0, 0, 255) in the
#                                            drawing view, in `box` ("none" when there are none);
#                                            `pixels` names the screen-pixel reader
#   click_blue_object_with X Y [middle]      chooses the tool whose button is at X, Y on the CAM
#                                            page, waits until the blue object stands still and
#                                            clicks its right-most point (a curve), or with
#                                            "middle" the middle of its box (a letter)
#   choose_listed_tool T0N                   chooses the tool from the open editor's tool list 1582
#   closed_with_tool T0N                     fails unless the editor closed with that tool chosen
# shellcheck shell=bash
source "$(dirname "${BASH_SOURCE[0]}")/../../app/DialogProbe.sh"
source "$(dirname "${BASH_SOURCE[0]}")/MillDrawingSession.sh"

# With the window at the corner: the tool buttons in the CAM page's first row.
carving_button=(590 68)  # 1147
drilling_button=(617 68) # 1144
# The drawing view below the palette, where the fixtures' objects are drawn.
view_box=(0 160 1279 999)

open_cnc_drawing() { open_drawing_as "$(basename "$2" .riro)" "$@"; }

blue_object_box() {
  screenshot
  # shellcheck disable=SC2086
  box=$($pixels "$shot" "$screen_width" box 0 0 255 "${view_box[@]}")
  seen="blue object $box"
  [ "$box" != none ]
}

# The blue object found at the same place in two screenshots in a row: the window lays out its
# tree and program panels after the drawing is first shown, which moves the view.
last_blue_box=
blue_object_settled() {
  local before=$last_blue_box
  blue_object_box || return 1
  last_blue_box=$box
  [ "$box" = "$before" ]
}

click_blue_object_with() {
  use_screenshots
  wait_until 60 "the blue object" blue_object_box
  show_page "${cam_page[@]}" CAM
  click "$1" "$2"
  last_blue_box=
  wait_until 60 "the blue object to stand still" blue_object_settled
  local x0 y0 x1 y1
  read -r x0 y0 x1 y1 <<<"$box"
  if [ "${3:-}" = middle ]; then
    click $(((x0 + x1) / 2)) $(((y0 + y1) / 2))
  else
    click "$x1" $(((y0 + y1) / 2))
  fi
}

choose_listed_tool() {
  click_control 1582
  xdotool type --delay 50 "$1"
  xdotool key Return
}

closed_with_tool() {
  probed_control 1582 closed
  [[ $control_value == "$1: "* ]] || fail "the editor closed with the tool '$control_value'"
}
