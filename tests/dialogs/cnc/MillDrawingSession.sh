# The milling drawing in the whole program, for the tests that work on it; sourced after
# tests/app/ProgramSession.sh and tests/app/DialogProbe.sh:
#   open_mill_drawing PROGRAM FIXTURE TOOLS   installs TOOLS as the technology file, starts PROGRAM
#                                             on a copy of FIXTURE (mill.riro) and puts its window
#                                             at the screen's corner, 1280 x 1000; sets pid, main
#   generate_program                          "G-Code Update" on the CAM page; returns once it ended
#   save_generated_program PATH               "G-Code Update" on the CAM page, then the program's
#                                             Save into PATH; waits for the file
# shellcheck shell=bash

# With the window at the corner: the tree's operation, the palette's CAM page and its "G-Code
# Update" button, and the program's Save and CNC (hand-over) buttons.
operation_in_tree=(115 211)
cam_page=(744 37)
gcode_update=(865 130)
save_button=(998 194)
handover_button=(1060 194)

# The pointer rests a tenth of a second before the click (sleep 0.1), so that the view handles the
# move, and the hover it sets, before the press.
click() { xdotool mousemove "$1" "$2" sleep 0.1 click 1; }

open_mill_drawing() { open_drawing_as mill "$@"; }

# open_drawing_as NAME PROGRAM FIXTURE TOOLS: as open_mill_drawing, with the drawing copied as
# NAME.riro, so the window's title is "NAME - Quillmar". The program speaks English, or the
# language whose stored number drawing_language holds (1031 German).
open_drawing_as() {
  use_install_folder_in_english
  [ -z "${drawing_language:-}" ] ||
    printf '[General]\nLanguage=%s\n' "$drawing_language" >"$HOME/.config/Quillmar/Quillmar.conf"
  mkdir -p "$HOME/Documents/Quillmar"
  cp "$4" "$HOME/Documents/Quillmar/Quillmar.ctcl"
  cp "$3" "$work/$1.riro"
  start_program "$2" "$work/$1.riro"
  pid=$!
  wait_for_window "$1 - Quillmar"
  main=$window
  xdotool windowmove "$main" 0 0 windowsize "$main" 1280 1000
  wait_until 60 "the window at the corner" main_at_corner
}

main_at_corner() {
  geometry "$main"
  seen="window $X $Y $WIDTH x $HEIGHT"
  [ "$X" -eq 0 ] && [ "$Y" -eq 0 ] && [ "$WIDTH" -eq 1280 ] && [ "$HEIGHT" -eq 1000 ]
}

# "G-Code Update" on the CAM page. The program is generated while the click is handled; the G-code
# view shows no state the probe records, so the caller's next click comes a second later, once the
# generation has ended.
generate_program() {
  show_page "${cam_page[@]}" CAM
  click "${gcode_update[@]}"
  sleep 1
}

save_generated_program() {
  generate_program
  click "${save_button[@]}"
  # The program was generated after the last edit: Save goes straight to the file dialog, without
  # the question whether to generate an out-of-date program again.
  wait_for_dialog 'Save As'
  xdotool type --delay 10 "$1"
  xdotool key Return
  wait_until 60 "the saved program" test -s "$1"
  ! grep -q '^9620	' "$QUILLMAR_MESSAGE_LOG" || fail "the freshly generated program was called out of date"
}

# The open milling editor (probed as 'CNC Machining Properties') filled for the roads that mill
# the outline outside with tool 1: path type "outer", tool T01, depth 6, step 2, taken with OK;
# fails unless the editor closed with that tool and path type.
fill_outer_mill_editor() {
  click_control 1588
  click_control 1582
  xdotool type --delay 50 'T01'
  xdotool key Return
  type_into_control 1948 6
  type_into_control 1604 2
  click_control 1
  wait_for_probed_close 'CNC Machining Properties'
  probed_control 1582 closed
  [[ $control_value == 'T01: '* ]] || fail "the editor closed with the tool '$control_value'"
  probed_control 1588 closed
  [ "$control_value" = 1 ] || fail "the editor closed without the path type 'outer'"
}

# Added for the cutting editors' roads (CutEditorProgramTest.sh):
#   end_without_saving   SIGTERM asks whether to save the edited drawing; No ends the program,
#                        which must exit with status 0
end_without_saving() {
  kill -s TERM "$pid"
  wait_for_window Quillmar
  focus_window "$window"
  xdotool key --window "$window" n
  wait_for_exit "$pid"
  [ "$exit_status" -eq 0 ] || fail "exit status $exit_status after No"
}
