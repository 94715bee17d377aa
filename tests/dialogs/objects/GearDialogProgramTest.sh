#!/usr/bin/env bash
# Whole-program case of the "Gear Properties" dialog, under an X server of its own
# (tests/app/OwnXServer.sh), worked through the dialog probe (tests/app/DialogProbe.sh):
#   GearDialogProgramTest.sh CASE PROGRAM FIXTURE PYTHON PIXELS
#   teeth_dp  a click on the upper tooth of the blue gear (module 2, 20 teeth) selects it; a
#             double-click on its orange text in the model tree opens "Gear Properties", which
#             shows 2.0000 and 20; "dp" with 10 in Module and 30 teeth, OK and Ctrl+S save the
#             gear with 30 teeth, module 2.54 and its diametral pitch 10.
source "$(dirname "$0")/../../app/ProgramSession.sh" "$1"
source "$(dirname "$0")/../../app/DialogProbe.sh"
program=$2
fixture=$3
pixels="$4 $5"

use_install_folder_in_english
use_screenshots

drawing=$work/gear.riro
saved_file_has() { grep -q "$1" "$drawing"; }

# shellcheck disable=SC2086
case $case_name in
teeth_dp)
  cp "$fixture" "$drawing"
  start_program "$program" "$drawing"
  pid=$!
  wait_for_window 'gear - Quillmar'
  main=$window
  geometry "$main"
  win_x0=$X win_y0=$Y win_x1=$((X + WIDTH - 1)) win_y1=$((Y + HEIGHT - 1))
  # The drawing area (its paper colour); the tree stands left of it.
  drawing_shown() {
    screenshot
    seen=$($pixels "$shot" "$screen_width" box 255 255 244 "$win_x0" "$win_y0" "$win_x1" "$win_y1")
    [ "$seen" != none ]
  }
  wait_until 60 "the drawing area" drawing_shown
  read -r area_x0 area_y0 area_x1 area_y1 <<<"$seen"
  gear_shown() {
    screenshot
    seen=$($pixels "$shot" "$screen_width" box 0 0 255 "$area_x0" "$area_y0" "$area_x1" "$area_y1")
    [ "$seen" != none ]
  }
  wait_until 60 "the blue gear" gear_shown
  read -r gx0 gy0 gx1 _ <<<"$seen"
  # A tooth points straight up: the top of the gear's box in the middle is its tip.
  xdotool mousemove $(((gx0 + gx1) / 2)) $((gy0 + 1)) click 1
  orange_text() {
    screenshot
    seen=$($pixels "$shot" "$screen_width" box 224 112 0 "$win_x0" "$area_y0" $((area_x0 - 2)) "$area_y1")
    [ "$seen" != none ]
  }
  wait_until 60 "the selected gear's text in the tree" orange_text
  read -r tx0 ty0 tx1 ty1 <<<"$seen"
  xdotool mousemove $(((tx0 + tx1) / 2)) $(((ty0 + ty1) / 2)) click --repeat 2 --delay 80 1
  wait_for_probed_dialog 'Gear Properties'
  probed_control 1892
  [ "$control_value" = 2.0000 ] || fail "Module shows '$control_value'"
  probed_control 1893
  [ "$control_value" = 20 ] || fail "Number of Teeth shows '$control_value'"
  type_into_control 1892 10
  click_control 1890
  type_into_control 1893 30
  click_control 1
  wait_for_probed_close 'Gear Properties'
  wait_for_window '\*gear - Quillmar'
  focus_window "$main"
  xdotool key ctrl+s
  wait_for_window 'gear - Quillmar'
  saved_file_has '^	      z 30 $' || fail "the saved gear: $(sed -n '/#SPUR/,/#END/p' "$drawing")"
  saved_file_has '^	      m    2.540  a   20.000$' || fail "the saved module: $(grep -n ' m ' "$drawing")"
  saved_file_has '^	     dp    10.0000000000$' || fail "the saved pitch: $(grep -n 'dp' "$drawing")"
  ;;
*)
  fail "unknown case"
  ;;
esac

stop_program "$pid"
[ ! -e "$QUILLMAR_MESSAGE_LOG" ] || fail "unexpected messages: $(cat "$QUILLMAR_MESSAGE_LOG")"
echo "PASS ($case_name)"
