#!/usr/bin/env bash
# Whole-program cases of a drawing as a user meets it, under its own X server (tests/app/OwnXServer.sh):
#   DrawingProgramTest.sh CASE PROGRAM FIXTURE PYTHON
# driven with xdotool through the menus, the mouse and the keys, judged by screenshot pixels, the
# window's title and the message log:
#   right_click      a right-click on an object changes nothing: no "*" in the title, the tool
#                    palette (with its undo count) unchanged, no save question at the end;
#   open_picture     File > Open of a PNG places the picture at the next click, and its pixels
#                    are drawn;
#   two_pictures     two pictures opened one after the other, each in a drawing of its own whose
#                    insert tool waits: each drawing's click places its own picture;
#   picture_file_undo a placed picture given another file in its property dialog shows the new
#                    file's pixels; Undo shows the first picture again.
source "$(dirname "$0")/../ProgramSession.sh" "$1"
program=$2
fixture=$3
python=$4
pixels="$python $(dirname "$0")/../view/ScreenPixels.py"

use_install_folder_in_english

use_screenshots

# The box "xmin ymin xmax ymax" of the pixels of exactly the colour "R G B" in the main window
# (from a new screenshot); "none" when there are none.
colour_box() {
  screenshot
  # shellcheck disable=SC2086
  $pixels "$shot" "$screen_width" box $1 "$win_x" "$win_y" $((win_x + win_w - 1)) $((win_y + win_h - 1))
}

# Waits for a box of the colour at least 40 pixels wide and high (a picture, not a stray pixel)
# and sets box to it.
wait_for_colour() {
  local colour=$1 what=$2
  colour_shown() {
    local found
    found=$(colour_box "$colour")
    seen="$what: $found"
    [ "$found" != none ] || return 1
    local x0 y0 x1 y1
    read -r x0 y0 x1 y1 <<<"$found"
    [ $((x1 - x0)) -ge 40 ] && [ $((y1 - y0)) -ge 40 ] || return 1
    box=$found
  }
  wait_until 60 "$what" colour_shown
}

# A picture of 80 x 40 pixels in one colour "R G B", written by ImageMagick.
make_picture() {
  local r g b
  read -r r g b <<<"$2"
  convert -size 80x40 "xc:rgb($r,$g,$b)" "$1" || fail "could not write the picture $1"
}

# File > Open with the keyboard: the program's file dialog, the path typed, Enter.
open_file() {
  focus_window "$window"
  xdotool key ctrl+o
  wait_for_dialog Open
  xdotool type --delay 20 "$1"
  xdotool key Return
  wait_until 60 "the Open dialog to close" window_gone '^Open$'
}

# The middle of the drawing view: the background colour's box in the window.
background=(255 255 244)
view_middle() {
  local found
  found=$(colour_box "${background[*]}")
  [ "$found" != none ] || fail "no drawing background in the window"
  read -r bx0 by0 bx1 by1 <<<"$found"
  mid_x=$(((bx0 + bx1) / 2))
  mid_y=$(((by0 + by1) / 2))
}

# Closing a drawing that was changed asks whether to save it: each question is answered No.
stop_answering_no() {
  kill -s TERM "$pid"
  local asked=0
  until has_exited "$pid"; do
    if window_shown '^Quillmar$'; then
      focus_window "$found_window"
      xdotool key --window "$found_window" n
      asked=$((asked + 1))
      [ "$asked" -le 5 ] || fail "more save questions than drawings"
    fi
    sleep 0.2 # the polling interval while the program asks and exits
  done
  wait_for_exit "$pid"
  [ "$exit_status" -eq 0 ] || fail "exit status $exit_status"
}

start_with() {
  start_program "$program" "$@"
  pid=$!
}

case $case_name in
right_click)
  cp "$fixture" "$work/rect.riro"
  start_with "$work/rect.riro"
  wait_for_window 'rect - Quillmar'
  geometry "$window"
  win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
  wait_for_colour "0 0 255" "the blue outline"
  read -r xmin ymin xmax ymax <<<"$box"
  view_middle
  # The window above the drawing tabs: menus and the tool palette with its undo count.
  palette_rows=$((by0 - 40 - win_y))
  [ "$palette_rows" -gt 50 ] || fail "the view starts $by0, too near the window's top $win_y"
  palette_before=$work/palette-before.rgb
  import -window root -crop "${win_w}x${palette_rows}+${win_x}+${win_y}" -depth 8 "rgb:$palette_before"
  # A right-click on the outline's left edge, then one wheel notch: once the outline has moved
  # for the notch, the click before it was handled.
  xdotool mousemove "$xmin" $(((ymin + ymax) / 2)) click 3
  xdotool mousemove "$mid_x" "$mid_y" click 4
  outline_moved() {
    local now
    now=$(colour_box "0 0 255")
    seen="outline $now"
    [ "$now" != none ] && [ "$now" != "$xmin $ymin $xmax $ymax" ]
  }
  wait_until 60 "the outline after the wheel notch" outline_moved
  window_shown '^rect - Quillmar$' || fail "the title is '$(xdotool getwindowname "$window")' after the right-click"
  palette_after=$work/palette-after.rgb
  import -window root -crop "${win_w}x${palette_rows}+${win_x}+${win_y}" -depth 8 "rgb:$palette_after"
  cmp -s "$palette_before" "$palette_after" || fail "the tool palette (undo count) changed after the right-click"
  stop_program "$pid"
  [ ! -e "$QUILLMAR_MESSAGE_LOG" ] || fail "messages (a save question?): $(cat "$QUILLMAR_MESSAGE_LOG")"
  ;;
open_picture)
  picture=$work/violet.png
  make_picture "$picture" "200 30 180"
  cp "$fixture" "$work/rect.riro"
  start_with "$work/rect.riro"
  wait_for_window 'rect - Quillmar'
  geometry "$window"
  win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
  open_file "$picture"
  wait_for_window 'Quillmar1 - Quillmar'
  view_middle
  [ "$(colour_box "200 30 180")" = none ] || fail "the picture is drawn before it was placed"
  xdotool mousemove "$mid_x" "$mid_y" click 1
  wait_for_window '\*Quillmar1 - Quillmar'
  wait_for_colour "200 30 180" "the picture's pixels"
  read -r px0 py0 px1 py1 <<<"$box"
  # Placed with its lower left corner at the click.
  [ $((px0 - mid_x)) -ge -3 ] && [ $((px0 - mid_x)) -le 3 ] && [ $((py1 - mid_y)) -ge -3 ] && [ $((py1 - mid_y)) -le 3 ] ||
    fail "the picture $box is not placed at the click $mid_x $mid_y"
  stop_answering_no
  ;;
two_pictures)
  first=$work/violet.png
  second=$work/green.png
  make_picture "$first" "200 30 180"
  make_picture "$second" "30 160 60"
  cp "$fixture" "$work/rect.riro"
  start_with "$work/rect.riro"
  wait_for_window 'rect - Quillmar'
  geometry "$window"
  win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
  # Each open starts the insert tool of a new drawing; neither is placed yet.
  open_file "$first"
  wait_for_window 'Quillmar1 - Quillmar'
  open_file "$second"
  wait_for_window 'Quillmar2 - Quillmar'
  view_middle
  # Back to the first drawing (Ctrl+Shift+Tab in the drawing): its click places the first
  # picture, not the one the second drawing's tool read last.
  focus_window "$window"
  xdotool mousemove "$mid_x" "$mid_y"
  xdotool key ctrl+shift+Tab
  wait_for_window 'Quillmar1 - Quillmar'
  xdotool mousemove "$((mid_x + 1))" "$mid_y" click 1
  wait_for_window '\*Quillmar1 - Quillmar'
  wait_for_colour "200 30 180" "the first picture in the first drawing"
  [ "$(colour_box "30 160 60")" = none ] || fail "the second picture shows in the first drawing"
  xdotool key ctrl+Tab
  wait_for_window 'Quillmar2 - Quillmar'
  xdotool mousemove "$mid_x" "$mid_y" click 1
  wait_for_window '\*Quillmar2 - Quillmar'
  wait_for_colour "30 160 60" "the second picture in the second drawing"
  [ "$(colour_box "200 30 180")" = none ] || fail "the first picture shows in the second drawing"
  stop_answering_no
  ;;
picture_file_undo)
  source "$(dirname "$0")/../DialogProbe.sh"
  first=$work/violet.png
  second=$work/green.png
  make_picture "$first" "200 30 180"
  make_picture "$second" "30 160 60"
  cp "$fixture" "$work/rect.riro"
  start_with "$work/rect.riro"
  wait_for_window 'rect - Quillmar'
  main_window=$window
  geometry "$window"
  win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
  open_file "$first"
  wait_for_window 'Quillmar1 - Quillmar'
  view_middle
  xdotool mousemove "$mid_x" "$mid_y" click 1
  wait_for_window '\*Quillmar1 - Quillmar'
  wait_for_colour "200 30 180" "the first picture"
  read -r px0 py0 px1 py1 <<<"$box"
  # A double-click on the picture's lower edge, away from its handles, opens its dialog.
  xdotool key Escape
  xdotool mousemove $((px0 + (px1 - px0) * 3 / 10)) "$py1" click --repeat 2 --delay 80 1
  wait_for_probed_dialog 'Raster Image Properties'
  click_control 2006
  wait_for_dialog Open
  xdotool type --delay 20 "$second"
  xdotool key Return
  wait_until 60 "the Open dialog to close" window_gone '^Open$'
  click_control 1
  wait_for_probed_close 'Raster Image Properties'
  wait_for_colour "30 160 60" "the second picture in place of the first"
  [ "$(colour_box "200 30 180")" = none ] || fail "the first picture still shows after the new file"
  focus_window "$main_window"
  xdotool key ctrl+z
  wait_for_colour "200 30 180" "the first picture again after Undo"
  [ "$(colour_box "30 160 60")" = none ] || fail "the second picture still shows after Undo"
  stop_answering_no
  ;;
*)
  fail "no such case"
  ;;
esac

echo "PASS ($case_name)"
