#!/usr/bin/env bash
# Whole-program cases of the palette's tools, run under its own X server (tests/app/OwnXServer.sh):
#   PaletteToolsTest.sh CASE PROGRAM
# A user's session: a new drawing, tools chosen on the palette and clicks in the drawing view,
# judged by the pixels of the view, the message log and the saved file.
source "$(dirname "$0")/../ProgramSession.sh" "$1"
source "$(dirname "$0")/../DialogProbe.sh"
program=$2
export QUILLMAR_INSTALL_DIR=$work/install
mkdir -p "$QUILLMAR_INSTALL_DIR"

# The main window is given 1280 x 1000 pixels at the screen's corner, so that every page of the
# palette lies inside it. Where the buttons and the drawing are, in screen pixels:
new_button=(16 34)
design_page=(581 37)
form_objects_page=(667 37)
select_button=(343 66)
rectangle_button=(593 65)   # 1077, Design page
circle_button=(633 65)      # 1080, Design page
rotate_button=(1044 96)     # 1128, Design page
text_button=(833 65)        # 1110, Design page
union_button=(822 66)       # 1270, Form Objects page
area_button=(435 127)       # 1138, the measure buttons beside the select tools
# The drawing: a rectangle from (400, 700) to (600, 550) and a circle about (600, 550) through
# (700, 550), in view pixels; the corner (400, 700) is the rotation centre.
corner=(400 700)

# The pointer rests a tenth of a second before the click (sleep 0.1), so that the view handles the
# move, and the hover it sets, before the press.
click() {
  xdotool mousemove "$1" "$2" sleep 0.1 click 1
}

# Whether the screen pixel at $1, $2 is drawn: darker than the light drawing background (black
# curves, the selection's orange).
pixel_dark() {
  local rgb
  rgb=$(import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | head -n 1)
  seen="pixel $1,$2: ${rgb:-none}"
  [ -n "$rgb" ] || return 1
  local r g b
  read -r r g b <<<"$rgb"
  [ $((r + g + b)) -lt 600 ]
}

# Whether some pixel within two of $1, $2 along the row is dark: lines are one pixel wide and
# the view may place them half a pixel either way.
curve_near() {
  local dx
  for dx in -2 -1 0 1 2; do
    pixel_dark $(($1 + dx)) "$2" && return 0
  done
  for dx in -2 -1 1 2; do
    pixel_dark "$1" $(($2 + dx)) && return 0
  done
  return 1
}

no_curve_near() { ! curve_near "$@"; }

# Saves the new drawing as $1 (a name without folder and extension gives the title) through
# Ctrl+S and the file dialog.
save_as() {
  focus_window "$window"
  xdotool key ctrl+s
  wait_until 60 "the save dialog" window_shown '^Save As$'
  focus_window "$found_window"
  xdotool type --delay 10 "$1"
  xdotool key Return
  wait_until 60 "the file $1" test -s "$1"
  wait_until 60 "the saved title" window_shown "^$(basename "$1" .riro) - Quillmar\$"
}

# Saves the modified drawing under its name with Ctrl+S; the title loses its mark "*".
save_again() {
  wait_until 30 "the modified mark" window_shown "^\\*$1 - Quillmar\$"
  focus_window "$window"
  xdotool key ctrl+s
  wait_until 60 "the saved title" window_shown "^$1 - Quillmar\$"
}

# The end points of the lines and the centres of the arcs of a native file, one "x y" a line.
curve_points() {
  awk '
    /^#LINE/ { kind = "line" } /^#ARC/ { kind = "arc" } /^#[A-Z]/ && !/^#LINE|^#ARC/ { kind = "" }
    kind == "line" { for (i = 1; i < NF; ++i) if ($i == "x1" || $i == "x2") x = $(i + 1); else if ($i == "y1" || $i == "y2") print x, $(i + 1) }
    kind == "arc" { for (i = 1; i < NF; ++i) if ($i == "cx") x = $(i + 1); else if ($i == "cy") print x, $(i + 1) }
  ' "$1"
}

start_drawing() {
  start_program "$program"
  program_pid=$!
  wait_for_window Quillmar
  xdotool windowmove "$window" 0 0 windowsize "$window" 1280 1000
  focus_window "$window"
  click "${new_button[@]}"
  wait_until 60 "the new drawing" window_shown '^Quillmar1 - Quillmar$'
  window=$found_window
}

draw_rectangle_and_circle() {
  click "${design_page[@]}"
  click "${rectangle_button[@]}"
  click 400 700
  click 600 550
  wait_until 30 "the rectangle's left side" curve_near 400 620
  click "${circle_button[@]}"
  click 600 550
  click 700 550
  wait_until 30 "the circle's right side" curve_near 700 550
}

unite() {
  click "${form_objects_page[@]}"
  click "${union_button[@]}"
  click 400 620 # the rectangle's left side
  click 700 550 # the circle, outside the rectangle
  # The rectangle's right side inside the circle is gone from the union's outline.
  wait_until 30 "the union's outline" no_curve_near 600 600
  curve_near 400 620 || fail "the union lost the rectangle's left side"
}

check_union_file() {
  local kinds
  kinds=$(grep -o '^#[A-Z][A-Z]*' "$1" | sed -n '/^#MODEL/,$p' | tr '\n' ' ')
  [[ $kinds == *"#ADD #BEGIN #GROUP #BEGIN #LINE #LINE #LINE #LINE #END #ARC #END"* ]] ||
    fail "the saved union holds: $kinds"
}

case $case_name in
unite_and_rotate)
  start_drawing
  draw_rectangle_and_circle
  unite
  [ ! -e "$QUILLMAR_MESSAGE_LOG" ] || fail "messages: $(cat "$QUILLMAR_MESSAGE_LOG")"
  save_as "$work/union.riro"
  check_union_file "$work/union.riro"

  # Rotate: the union selected, the rotate tool, the centre at the corner, and the left side
  # dragged round it a quarter turn clockwise: from above the corner to its right.
  cp "$work/union.riro" "$work/before.riro"
  click "${select_button[@]}"
  click 400 620
  click "${design_page[@]}"
  click "${rotate_button[@]}"
  click "${corner[@]}"
  # The drag's moves are paced a tenth of a second apart (sleep 0.1), so that each reaches the
  # view as a move of its own instead of one compressed jump.
  xdotool mousemove 400 640 sleep 0.1 mousedown 1 sleep 0.1 mousemove 420 660 sleep 0.1 \
    mousemove 440 690 sleep 0.1 mousemove 460 700 sleep 0.1 mouseup 1
  wait_until 30 "the rotated union" no_curve_near 400 620
  curve_near 460 700 || fail "the rotated union's side is not along the corner's row"
  save_again union
  check_union_file "$work/union.riro"
  [ ! -e "$QUILLMAR_MESSAGE_LOG" ] || fail "messages: $(cat "$QUILLMAR_MESSAGE_LOG")"

  # Every point turned a quarter turn clockwise about the rectangle's lower left corner (the
  # smallest x and y of its lines) is where the rotated file has it.
  paste <(curve_points "$work/before.riro") <(curve_points "$work/union.riro") | awk '
    NR == 1 { cx = $1; cy = $2 }
    { x[NR] = $1; y[NR] = $2; rx[NR] = $3; ry[NR] = $4; if (NR <= 8) { if ($1 < cx) cx = $1; if ($2 < cy) cy = $2 } }
    END {
      if (NR != 9) { print "expected 8 line ends and a centre, found " NR; exit 1 }
      for (i = 1; i <= NR; ++i) {
        ex = cx + (y[i] - cy); ey = cy - (x[i] - cx)
        d = (rx[i] - ex) ^ 2 + (ry[i] - ey) ^ 2
        if (d > 1e-12) { printf "point %d: %s %s turned is %.10f %.10f, the file has %s %s\n", i, x[i], y[i], ex, ey, rx[i], ry[i]; bad = 1 }
      }
      exit bad
    }' || fail "the rotated union is not the union turned a quarter turn about its corner"
  stop_program "$program_pid"
  ;;
area_report)
  # The area tool's click on a rectangle just drawn opens the area report; Escape closes it and
  # the drawing is as it was.
  start_drawing
  click "${design_page[@]}"
  click "${rectangle_button[@]}"
  click 400 700
  click 600 550
  wait_until 30 "the rectangle's left side" curve_near 400 620
  click "${area_button[@]}"
  click 400 620
  wait_until 60 "the area report" window_shown '^Area and Moments of Inertia$'
  focus_window "$found_window"
  xdotool key Escape
  wait_until 30 "the area report to close" window_gone '^Area and Moments of Inertia$'
  [ ! -e "$QUILLMAR_MESSAGE_LOG" ] || fail "messages: $(cat "$QUILLMAR_MESSAGE_LOG")"
  save_as "$work/rectangle.riro"
  [ "$(grep -c '^#LINE' "$work/rectangle.riro")" -eq 4 ] || fail "the saved drawing is not the rectangle alone"
  grep -q '^#POINT' "$work/rectangle.riro" && fail "the closed report added a point"
  stop_program "$program_pid"
  ;;
text_tool)
  # The text tool's click opens the new text's dialog; the text typed there is what the drawing
  # shows at the click and what the saved file holds, and OK leaves the tool ready for the next.
  start_drawing
  click "${design_page[@]}"
  click "${text_button[@]}"
  click 500 600
  wait_for_probed_dialog 'Text Properties'
  type_into_control 1685 Quillmar
  click_control 1723
  wait_for_probed_close 'Text Properties'
  # The letters stand right of and above the click, a few millimetres high.
  text_drawn() {
    local x y
    for x in $(seq 500 4 560); do
      for y in $(seq 560 3 600); do
        pixel_dark "$x" "$y" && return 0
      done
    done
    return 1
  }
  wait_until 30 "the text drawn at the click" text_drawn
  # The tool started again: the next click opens the dialog of another new text, and Cancel
  # there adds nothing.
  click 500 700
  text_dialog_shown_twice() {
    [ "$(awk -F'\t' '$1 == "dialog" && $2 == "shown" && $3 == "Text Properties"' "$QUILLMAR_DIALOG_PROBE" | wc -l)" -ge 2 ]
  }
  wait_until 60 "the next text's dialog" text_dialog_shown_twice
  click_control 2
  wait_until 30 "the dialog to close" window_gone '^Text Properties$'
  [ ! -e "$QUILLMAR_MESSAGE_LOG" ] || fail "messages: $(cat "$QUILLMAR_MESSAGE_LOG")"
  save_as "$work/text.riro"
  [ "$(grep -c '^#TEXT' "$work/text.riro")" -eq 1 ] || fail "the saved drawing holds $(grep -c '^#TEXT' "$work/text.riro") texts"
  grep -q 'Quillmar' "$work/text.riro" || fail "the saved text is not the one typed: $(grep -A3 '^#TEXT' "$work/text.riro")"
  stop_program "$program_pid"
  ;;
*)
  fail "unknown case"
  ;;
esac
