#!/usr/bin/env bash
# The model tree of the program as a user works with it, under its own X server (tests/app/OwnXServer.sh)
# (no window manager), driven with xdotool and judged by screenshot pixels and the saved file:
#   TreeProgramTest.sh CASE PROGRAM FIXTURE PYTHON PIXELS
# FIXTURE is a drawing with one blue closed outline named "Rechteck"; PIXELS the screenshot reader.
#   hide_save_reopen_show: the outline is switched off by its check box in the tree, the drawing
#     saved and opened again; its box comes back unchecked and shows the outline again.
#   rename: F2 on the item clicked, then a slow second click on it, rename the outline.
source "$(dirname "$0")/../ProgramSession.sh" "$1"
program=$2
fixture=$3
pixels="$4 $5"

use_install_folder_in_english
use_screenshots
# The box "XMIN YMIN XMAX YMAX" of the pixels of colour "R G B" inside the window's rectangle
# X0 Y0 X1 Y1 of the last screenshot, "none" when there is none.
box_of() {
  local colour
  read -r -a colour <<<"$1"
  $pixels "$shot" "$screen_width" box "${colour[@]}" "$2" "$3" "$4" "$5"
}

drawing=$work/rect.riro
cp "$fixture" "$drawing"

# Starts the program on the drawing and waits for its window, sets pid and the window's corners.
open_drawing() {
  start_program "$program" "$drawing"
  pid=$!
  wait_for_window 'rect - Quillmar'
  eval "$(xdotool getwindowgeometry --shell "$window")"
  win_x0=$X win_y0=$Y win_x1=$((X + WIDTH - 1)) win_y1=$((Y + HEIGHT - 1))
  main=$window
  # The drawing area: its background inside the window; the tree stands left of it.
  drawing_shown() {
    screenshot
    seen=$(box_of "255 255 244" "$win_x0" "$win_y0" "$win_x1" "$win_y1")
    [ "$seen" != none ]
  }
  wait_until 60 "the drawing area" drawing_shown
  read -r area_x0 area_y0 area_x1 area_y1 <<<"$seen"
}

# Whether the blue outline is drawn (1) or not (0) in the drawing area, the same in two
# screenshots in a row (the view has finished painting).
outline_state=
outline_is() {
  local now
  screenshot
  now=$(box_of "0 0 255" "$area_x0" "$area_y0" "$area_x1" "$area_y1")
  seen="outline $now"
  local state=1
  [ "$now" != none ] || state=0
  [ "$state" = "$1" ] && [ "$outline_state" = "$state" ] && return 0
  outline_state=$state
  return 1
}
wait_for_outline() {
  outline_state=
  wait_until 60 "$2" outline_is "$1"
}

# The tree's check box in the row of the text whose box is $1..$4: sets box_x and box_y to its
# centre. The box's frame has a colour of its own; the band of the text's rows holds only its row.
find_check_box() {
  local found
  found=$(box_of "167 175 187" "$win_x0" $(($2 - 2)) $(($1 - 1)) $(($4 + 2)))
  [ "$found" != none ] || fail "no check box left of the text at $*"
  read -r cx0 _ cx1 _ <<<"$found"
  box_x=$(((cx0 + cx1) / 2))
  box_y=$((($2 + $4) / 2))
  check_x0=$cx0 check_x1=$cx1
}

# Whether the check box found shows its mark ($1 1) or not ($1 0): black pixels inside its frame
# (the mark of a selected object's item takes the orange of its text: nothing is selected then).
check_mark_is() {
  screenshot
  seen="black mark $(box_of "0 0 0" $((check_x0 + 1)) $((box_y - 5)) $((check_x1 - 1)) $((box_y + 5)))"
  if [ "$1" = 1 ]; then [ "$seen" != "black mark none" ]; else [ "$seen" = "black mark none" ]; fi
}

# A click in the tree below its items clears the selection: no text is orange.
clear_selection_in_the_tree() {
  xdotool mousemove $(((win_x0 + area_x0) / 2)) $((area_y1 - 10)) click 1
  no_orange_text() {
    screenshot
    seen=$(box_of "224 112 0" "$win_x0" "$area_y0" $((area_x0 - 2)) "$area_y1")
    [ "$seen" = none ]
  }
  wait_until 60 "no selected text in the tree" no_orange_text
}

# Selects the outline with a click on its left edge: its tree item's text turns orange. Sets
# text_box to the box of that text.
select_outline_in_the_tree() {
  screenshot
  local outline
  outline=$(box_of "0 0 255" "$area_x0" "$area_y0" "$area_x1" "$area_y1")
  read -r ox0 oy0 _ oy1 <<<"$outline"
  xdotool mousemove "$ox0" $(((oy0 + oy1) / 2)) click 1
  orange_text() {
    screenshot
    seen=$(box_of "224 112 0" "$win_x0" "$area_y0" $((area_x0 - 2)) "$area_y1")
    [ "$seen" != none ]
  }
  wait_until 60 "the selected outline's text in the tree" orange_text
  text_box=$seen
}

saved_file_has() { grep -q "$1" "$drawing"; }

# Saves with Ctrl+S and waits for the title without the modified mark.
save() {
  focus_window "$main"
  xdotool key ctrl+s
  wait_for_window 'rect - Quillmar'
}

open_drawing
wait_for_outline 1 "the blue outline"

case $case_name in
hide_save_reopen_show)
  select_outline_in_the_tree
  # shellcheck disable=SC2086
  find_check_box $text_box
  clear_selection_in_the_tree
  wait_until 30 "the outline's check mark" check_mark_is 1
  xdotool mousemove "$box_x" "$box_y" click 1
  wait_for_outline 0 "the outline to go after its check box was cleared"
  wait_until 30 "the check mark to go" check_mark_is 0
  wait_for_window '\*rect - Quillmar'
  save
  # The outline's record (and those of its sides) keep it off ("flags 001"); the plane stays on.
  grep -B 3 '^ *name "Rechteck"$' "$drawing" | grep -q '^ *flags 001$' &&
    ! grep -A 3 '^#PLANE' "$drawing" | grep -q 'flags' ||
    fail "the saved file: $(grep -n '^#\|flags\|name' "$drawing")"
  stop_program "$pid"
  read -r tx0 ty0 tx1 ty1 <<<"$text_box"
  first_x0=$win_x0 first_y0=$win_y0

  open_drawing
  # The window opens where it was closed, which the window system may offset by the frame it
  # had: the plane and the outline stand where they stood within the window, so the outline's row
  # is found again by its check box in the same band, unchecked, and the outline is not drawn.
  screenshot
  find_check_box $((tx0 + win_x0 - first_x0)) $((ty0 + win_y0 - first_y0)) $((tx1 + win_x0 - first_x0)) $((ty1 + win_y0 - first_y0))
  wait_until 30 "the outline's box, unchecked" check_mark_is 0
  wait_for_outline 0 "the drawing without the outline"
  xdotool mousemove "$box_x" "$box_y" click 1
  wait_for_outline 1 "the outline shown again by its check box"
  wait_until 30 "the outline's check mark again" check_mark_is 1
  wait_for_window '\*rect - Quillmar'
  save
  ! saved_file_has 'flags 001' || fail "the outline is still saved off: $(grep -n 'flags' "$drawing")"
  ;;
rename)
  select_outline_in_the_tree
  read -r tx0 ty0 tx1 ty1 <<<"$text_box"
  text_x=$(((tx0 + tx1) / 2)) text_y=$(((ty0 + ty1) / 2))
  # The pixels of the item's row across the tree, as a checksum.
  row_pixels() {
    import -window root -crop "$((area_x0 - 2 - win_x0))x$((ty1 - ty0 + 7))+$win_x0+$((ty0 - 3))" \
      -depth 8 rgb:- | md5sum
  }
  # Waits until the row shows the same in two looks in a row; sets row to it.
  row_settled() {
    local now
    now=$(row_pixels)
    [ "$now" = "$row" ] && return 0
    row=$now
    return 1
  }
  # The editor opening over the item changes its row.
  row_changed() { [ "$(row_pixels)" != "$row" ]; }
  # A click on the item's text, then F2, a new name and Return.
  row=
  xdotool mousemove "$text_x" "$text_y" click 1
  wait_until 60 "the clicked row to settle" row_settled
  focus_window "$main"
  xdotool key F2
  wait_until 60 "the editor that F2 opens" row_changed
  xdotool key --delay 50 ctrl+a type --delay 50 'Outline'
  xdotool key Return
  wait_for_window '\*rect - Quillmar'
  save
  saved_file_has '^ *name "Outline"$' || fail "F2 did not rename: $(grep -n 'name' "$drawing")"
  # A second click on the item, well after the double-click time (the click before F2 made it
  # the tree's keyboard item), opens its editor. The pointer rests on the row before the click,
  # so that only the editor changes it.
  sleep 1 # past the double-click time, so that the click is a click of its own
  xdotool mousemove "$text_x" "$text_y"
  row=
  wait_until 60 "the renamed row to settle" row_settled
  xdotool click 1
  wait_until 60 "the editor that the slow second click opens" row_changed
  xdotool key --delay 50 ctrl+a type --delay 50 'Pocket'
  xdotool key Return
  wait_for_window '\*rect - Quillmar'
  save
  saved_file_has '^ *name "Pocket"$' || fail "the slow second click did not rename: $(grep -n 'name' "$drawing")"
  ;;
*)
  fail "no such case"
  ;;
esac

stop_program "$pid"
[ ! -e "$QUILLMAR_MESSAGE_LOG" ] || fail "unexpected messages: $(cat "$QUILLMAR_MESSAGE_LOG")"
echo "PASS ($case_name)"
