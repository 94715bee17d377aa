#!/usr/bin/env bash
# The program on a closed rectangle 0..100 x 0..50 named on its command line, under its own X server
# (tests/app/OwnXServer.sh), driven with xdotool and judged by screenshot pixels:
#   ViewProgramTest.sh CASE PROGRAM FIXTURE PYTHON
# Each case gets a fresh home folder and its own message log; the program ends by SIGTERM and
# must exit with 0. The autosave case modifies the drawing, waits for the options' autosave
# period and answers the question that SIGTERM asks with No.
source "$(dirname "$0")/../ProgramSession.sh" "$1"
program=$2
fixture=$3
python=$4
pixels="$python $(dirname "$0")/ScreenPixels.py"

use_install_folder_in_english
use_screenshots
pixel() { $pixels "$shot" "$screen_width" pixel "$1" "$2"; }

# The box of the rectangle's blue outline inside the main window: "xmin ymin xmax ymax".
outline() {
  screenshot
  $pixels "$shot" "$screen_width" box 0 0 255 "$win_x" "$win_y" $((win_x + win_w - 1)) $((win_y + win_h - 1))
}

# Waits until the outline differs from "$1" and two screenshots in a row show it alike (the view
# has finished painting), then sets xmin, ymin, xmax and ymax to its box.
wait_for_outline() {
  local before=$1 what=$2 last=
  outline_settled() {
    local now
    now=$(outline)
    seen="outline $now"
    [ "$now" != none ] && [ "$now" != "$before" ] && [ "$now" = "$last" ] && return 0
    last=$now
    return 1
  }
  wait_until 60 "$what" outline_settled
  read -r xmin ymin xmax ymax <<<"$last"
}

near() { # near A B TOLERANCE
  local d=$(($1 - $2))
  [ "${d#-}" -le "$3" ]
}

# The autosave case: the installation's options save every minute.
[ "$case_name" != autosave ] || printf '#OPTIONS\n\tautosave 1\n' >"$QUILLMAR_INSTALL_DIR/Quillmar.copt"
cp "$fixture" "$work/rect.riro"
start_program "$program" "$work/rect.riro"
pid=$!
wait_for_window 'rect - Quillmar'
geometry "$window"
win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
wait_for_outline none "the blue outline in the window"
centre_x=$(((xmin + xmax) / 2))
centre_y=$(((ymin + ymax) / 2))

case $case_name in
drawing)
  # The view's background fills its tab inside a one-pixel black frame; the outline lies inside.
  read -r bx0 by0 bx1 by1 <<<"$($pixels "$shot" "$screen_width" box 255 255 244 "$win_x" "$win_y" $((win_x + win_w - 1)) $((win_y + win_h - 1)))"
  [ "$bx0" != none ] || fail "no drawing background in the window"
  [ $((bx1 - bx0)) -gt 200 ] && [ $((by1 - by0)) -gt 150 ] || fail "the drawing area $bx0 $by0 $bx1 $by1 is too small"
  for corner in "$((bx0 - 1)) $((by0 - 1))" "$((bx1 + 1)) $((by0 - 1))" "$((bx0 - 1)) $((by1 + 1))" "$((bx1 + 1)) $((by1 + 1))" "$((bx0 + 5)) $((by0 - 1))" "$((bx0 - 1)) $((by0 + 5))"; do
    [ "$(pixel $corner)" = "0 0 0" ] || fail "the frame at $corner is $(pixel $corner)"
  done
  [ "$xmin" -gt "$bx0" ] && [ "$xmax" -lt "$bx1" ] && [ "$ymin" -gt "$by0" ] && [ "$ymax" -lt "$by1" ] ||
    fail "the outline $xmin $ymin $xmax $ymax is not inside the drawing area $bx0 $by0 $bx1 $by1"
  [ "$(pixel "$centre_x" "$centre_y")" = "255 255 244" ] || fail "inside the outline: $(pixel "$centre_x" "$centre_y")"
  [ $((xmax - xmin)) -gt $((2 * (ymax - ymin) - 3)) ] && [ $((xmax - xmin)) -lt $((2 * (ymax - ymin) + 3)) ] ||
    fail "the outline $xmin $ymin $xmax $ymax is not twice as wide as high"
  ;;
wheel_zoom)
  width=$((xmax - xmin))
  xdotool mousemove "$centre_x" "$centre_y" click 4
  wait_for_outline "$xmin $ymin $xmax $ymax" "the outline after one notch away"
  xmin1=$xmin ymin1=$ymin xmax1=$xmax ymax1=$ymax
  expected=$(awk -v w="$width" 'BEGIN { printf "%d", w / 1.1 + 0.5 }')
  # Each measured width is off by up to a pixel (both sides are drawn at rounded pixels), and the
  # first one's error carries into the expected width: two pixels in all.
  near $((xmax1 - xmin1)) "$expected" 2 || fail "one notch away: width $((xmax1 - xmin1)), expected $expected of $width"
  near $(((xmin1 + xmax1) / 2)) "$centre_x" 1 || fail "the centre moved from $centre_x to $(((xmin1 + xmax1) / 2))"
  near $(((ymin1 + ymax1) / 2)) "$centre_y" 1 || fail "the centre moved from $centre_y to $(((ymin1 + ymax1) / 2))"
  xdotool click 5
  wait_for_outline "$xmin1 $ymin1 $xmax1 $ymax1" "the outline after one notch back"
  xmin2=$xmin xmax2=$xmax
  near $((xmax2 - xmin2)) "$width" 1 || fail "one notch back: width $((xmax2 - xmin2)), expected $width"
  ;;
coordinates)
  pointer_x=$((centre_x + 37))
  pointer_y=$((centre_y - 21))
  xdotool mousemove "$pointer_x" "$pointer_y" key Escape Return
  wait_for_window Coordinates
  geometry "$window"
  near "$X" $((pointer_x + 10)) 2 && near "$Y" $((pointer_y + 10)) 2 ||
    fail "the dialog stands at $X, $Y; the pointer is at $pointer_x, $pointer_y"
  # The edits are white boxes in the dialog's left half: X and Y, no Z. The dialog may be shown
  # before it is painted.
  two_edits() {
    screenshot
    seen="$($pixels "$shot" "$screen_width" runs 255 255 255 $((X + WIDTH * 2 / 5)) "$Y" $((Y + HEIGHT - 1))) edits"
    [ "$seen" = "2 edits" ]
  }
  wait_until 60 "the dialog's two edits" two_edits
  xdotool key Return
  wait_until 60 "OK to close the dialog" window_gone '^Coordinates$'
  ;;
autosave)
  # A click on the outline's left edge selects it, Ctrl+D duplicates it: the drawing is modified.
  xdotool mousemove "$xmin" "$centre_y" click 1 key ctrl+d
  wait_for_window '\*rect - Quillmar'
  # After the period (a minute from the start) exactly one autosave file of it, naming the
  # drawing's absolute path on its first line, the model after it. The file is written under a
  # temporary name and renamed: one named *.save is complete.
  autosaves=$HOME/Documents/Quillmar/AutoSave
  autosave_count() { find "$autosaves" -maxdepth 1 -type f 2>/dev/null | wc -l; }
  has_autosave() { [ -n "$(find "$autosaves" -maxdepth 1 -type f -name '*.save' 2>/dev/null)" ]; }
  wait_until 180 "an autosave file after the period" has_autosave
  [ "$(autosave_count)" -eq 1 ] || fail "$(autosave_count) autosave files: $(ls "$autosaves")"
  file=$(find "$autosaves" -maxdepth 1 -type f)
  [ "$(head -n 1 "$file")" = "\"$work/rect.riro\"" ] || fail "the autosave's first line is $(head -n 1 "$file")"
  [ "$(sed -n 2p "$file")" = "#FILEVERSION 2" ] || fail "no model after the first line"
  # SIGTERM asks whether to save the drawing; No drops it with its autosave.
  kill -s TERM "$pid"
  wait_for_window Quillmar
  focus_window "$window"
  xdotool key --window "$window" n
  wait_for_exit "$pid"
  [ "$exit_status" -eq 0 ] || fail "exit status $exit_status after No"
  [ ! -e "$autosaves" ] || fail "the AutoSave folder is left: $(ls -A "$autosaves")"
  [ "$(cut -f 1 "$QUILLMAR_MESSAGE_LOG" | grep -cE '^[0-9]+$')" -eq 1 ] && grep -q '^8791	' "$QUILLMAR_MESSAGE_LOG" ||
    fail "messages other than the question: $(cat "$QUILLMAR_MESSAGE_LOG")"
  echo "PASS ($case_name)"
  exit 0
  ;;
clipboard_between_copies)
  # A click on the outline's left edge selects it and Ctrl+C copies it: the desktop's clipboard
  # offers the native text (as plain text too) and DXF. A second running copy of the program
  # pastes the same objects with Ctrl+V, and Ctrl+S saves them into its drawing.
  xdotool mousemove "$xmin" "$centre_y" click 1 key ctrl+c
  offers_three_types() {
    seen=$(xclip -selection clipboard -t TARGETS -o 2>/dev/null | tr '\n' ' ' || true)
    local type
    for type in text/plain application/x-quillmar-model application/dxf; do
      [[ " $seen " == *" $type "* ]] || return 1
    done
  }
  wait_until 60 "the clipboard to offer native text, plain text and DXF" offers_three_types
  [ "$(xclip -selection clipboard -t text/plain -o | head -c 7 | od -An -c | tr -d ' ')" = '\n#BEGIN' ] ||
    fail "the plain text starts with $(xclip -selection clipboard -t text/plain -o | head -c 20 | od -An -c)"
  paths() { grep -c '^ *name "Rechteck"$' "$work/b.riro" || true; }
  cp "$fixture" "$work/b.riro"
  [ "$(paths)" -eq 1 ] || fail "the second drawing starts with $(paths) outlines"
  start_program "$program" "$work/b.riro"
  second=$!
  wait_for_window 'b - Quillmar'
  focus_window "$window"
  xdotool key ctrl+v
  wait_for_window '\*b - Quillmar'
  xdotool key ctrl+s
  wait_for_window 'b - Quillmar'
  [ "$(paths)" -eq 2 ] || fail "$(paths) outlines named Rechteck in the second drawing after the paste"
  stop_program "$second"
  ;;
*)
  fail "no such case"
  ;;
esac

stop_program "$pid"
[ ! -e "$QUILLMAR_MESSAGE_LOG" ] || fail "unexpected messages: $(cat "$QUILLMAR_MESSAGE_LOG")"
echo "PASS ($case_name)"
