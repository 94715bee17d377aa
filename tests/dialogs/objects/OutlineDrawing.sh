# The start of the whole-program tests of the object dialogs: the program on a copy of a drawing
# whose object shows a blue outline (RGB 0, 0, 255). Sourced after tests/app/ProgramSession.sh;
# `pixels` names the screen-pixel reader (python and tests/app/view/ScreenPixels.py).
#   outline_shown                 the box of the blue outline in the main window's part of the
#                                 screen, in `box` ("none" when there is none)
#   start_on_outline FIXTURE PROGRAM
#                                 copies the drawing into the work folder, starts the program on it
#                                 (its process in `pid`), waits for its window (`window`, `win_x`,
#                                 `win_y`, `win_w`, `win_h`) and for the outline (`xmin`, `ymin`,
#                                 `xmax`, `ymax`)
# shellcheck shell=bash

outline_shown() {
  screenshot
  local right=$((win_x + win_w - 1))
  [ "$right" -lt "$screen_width" ] || right=$((screen_width - 1))
  # shellcheck disable=SC2086
  box=$($pixels "$shot" "$screen_width" box 0 0 255 "$win_x" "$win_y" "$right" $((win_y + win_h - 1)))
  seen="outline $box"
  [ "$box" != none ]
}

start_on_outline() {
  local copy
  copy=$work/$(basename "$1")
  cp "$1" "$copy"
  start_program "$2" "$copy"
  pid=$!
  wait_for_window "$(basename "$1" .riro) - Quillmar"
  geometry "$window"
  win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
  wait_until 60 "the blue outline" outline_shown
  read -r xmin ymin xmax ymax <<<"$box"
}
