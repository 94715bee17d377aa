#!/usr/bin/env bash
# Whole-program case of the "Rectangle Properties" dialog, under an X server of its own
# (tests/app/OwnXServer.sh), worked through the dialog probe (tests/app/DialogProbe.sh):
#   RectDialogProgramTest.sh CASE PROGRAM FIXTURE PYTHON PIXELS
#   length  a double-click on the outline of the 40 x 20 rectangle opens "Rectangle Properties"
#           at the pointer + (10, 10) (moved up to end 30 pixels above the window's bottom); Length 60 and OK make the outline 1.5 times as wide; Edit >
#           Undo makes it 40 wide again and gives the palette's undo count the pixels it had
#           before the edit: the edit was one undo step.
source "$(dirname "$0")/../../app/ProgramSession.sh" "$1"
source "$(dirname "$0")/../../app/DialogProbe.sh"
program=$2
fixture=$3
python=$4
pixels="$4 $5"

use_install_folder_in_english
use_screenshots

near() { [ $(($1 - $2)) -ge -2 ] && [ $(($1 - $2)) -le 2 ]; }

# The box of the blue outline (RGB 0, 0, 255) in the main window's part of the screen.
outline_box() {
  screenshot
  local right=$((win_x + win_w - 1))
  [ "$right" -lt "$screen_width" ] || right=$((screen_width - 1))
  # shellcheck disable=SC2086
  box=$($pixels "$shot" "$screen_width" box 0 0 255 "$win_x" "$win_y" "$right" $((win_y + win_h - 1)))
  seen="outline $box"
  [ "$box" != none ]
}

# The outline is `1` pixels wide (within 2).
outline_width_is() {
  outline_box || return 1
  local x0 y0 x1 y1
  read -r x0 y0 x1 y1 <<<"$box"
  near $((x1 - x0)) "$1"
}

# The box "X0 Y0 X1 Y1" of the pixels in which two crops of the palette differ, "none" when they
# do not, or only of those inside the box given as the third argument.
differing_box() {
  "$python" - "$1" "$2" "$win_w" ${3:-} <<'PY'
import sys
a, b, w = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read(), int(sys.argv[3])
h = len(a) // (3 * w)
x0, y0, x1, y1 = [int(v) for v in sys.argv[4:8]] if len(sys.argv) > 4 else (0, 0, w - 1, h - 1)
found = [(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)
         if a[3 * (y * w + x):3 * (y * w + x) + 3] != b[3 * (y * w + x):3 * (y * w + x) + 3]]
print("%d %d %d %d" % (min(p[0] for p in found), min(p[1] for p in found), max(p[0] for p in found),
                       max(p[1] for p in found)) if found else "none")
PY
}

# The window's rows above the drawing tabs (menus and the tool palette).
palette_pixels() {
  xdotool mousemove "$win_x" $((win_y + win_h - 5))
  # The pointer leaves the palette: the highlight of the button it rested on fades out, which
  # shows in no state the probe records, so the screenshot waits half a second for it.
  sleep 0.5
  import -window root -crop "${win_w}x${palette_rows}+${win_x}+${win_y}" -depth 8 "rgb:$1"
}

case $case_name in
length)
  cp "$fixture" "$work/rect2.riro"
  start_program "$program" "$work/rect2.riro"
  pid=$!
  wait_for_window 'rect2 - Quillmar'
  geometry "$window"
  win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
  wait_until 60 "the blue outline" outline_box
  read -r xmin ymin xmax ymax <<<"$box"
  width40=$((xmax - xmin))
  [ "$width40" -gt 40 ] || fail "the outline is only $width40 pixels wide"
  # The rows above the drawing tabs: from the top of the drawing's paper (RGB 255, 255, 244).
  # shellcheck disable=SC2086
  read -r _ paper_top _ _ <<<"$($pixels "$shot" "$screen_width" box 255 255 244 "$win_x" "$win_y" \
    $((win_x + win_w - 1)) $((win_y + win_h - 1)))"
  palette_rows=$((paper_top - 40 - win_y))
  [ "$palette_rows" -gt 50 ] || fail "the drawing starts at $paper_top, too near the window's top $win_y"
  palette_pixels "$work/palette-before.rgb"

  pointer_x=$((xmin + width40 / 4)) pointer_y=$ymin
  xdotool mousemove "$pointer_x" "$pointer_y" click --repeat 2 --delay 80 1
  wait_for_probed_dialog 'Rectangle Properties'
  # At the pointer + 10, moved up so that it ends 30 pixels above the main window's bottom.
  top=$((pointer_y + 10))
  [ $((top + dialog_h)) -le $((win_h - 30)) ] || top=$((win_h - 30 - dialog_h))
  near "$dialog_x" $((pointer_x + 10)) && near "$dialog_y" "$top" ||
    fail "the dialog's corner is at $dialog_x $dialog_y, not at $((pointer_x + 10)) $top"
  probed_control 1331
  [ "$control_value" = 40.0000 ] || fail "Length shows '$control_value'"
  type_into_control 1331 60
  click_control 1
  wait_for_probed_close 'Rectangle Properties'
  # A click on empty paper drops the selection, so the outline shows in its own blue again.
  xdotool mousemove $((xmax + 100)) $((ymin - 30)) click 1
  wait_until 60 "the outline 60 wide" outline_width_is $((width40 * 3 / 2))
  palette_pixels "$work/palette-edited.rgb"
  # Only the undo count changed with the edit (nothing was undone, so the redo count stays).
  undo_text=$(differing_box "$work/palette-before.rgb" "$work/palette-edited.rgb")
  [ "$undo_text" != none ] || fail "the palette's undo count did not change"

  focus_window "$window"
  open_menu alt+e 'Edit'
  xdotool key u
  xdotool mousemove $((xmax + 100)) $((ymin - 30)) click 1
  wait_until 60 "the outline 40 wide again" outline_width_is "$width40"
  # One Undo gives the undo count back the pixels it had before the edit: the edit was one step.
  palette_pixels "$work/palette-undone.rgb"
  [ "$(differing_box "$work/palette-before.rgb" "$work/palette-undone.rgb" "$undo_text")" = none ] ||
    fail "after one Undo the palette's undo count ($undo_text) differs from before the edit"
  # The drawing was edited, so closing it would ask to save: the session's end closes it.
  ;;
*)
  fail "unknown case"
  ;;
esac
