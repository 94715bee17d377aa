#!/usr/bin/env bash
# The G-code column's Save in the whole program, under an X server of its own:
#   GcodeSaveProgramTest.sh PROGRAM FIXTURE TOOLS
# FIXTURE is a drawing with a milling operation (mill.riro), TOOLS a technology file. The drawing
# is opened from a folder of its own while the program runs in another working folder; the
# operation is given its tool and depths (a program whose generation reported errors would first
# ask whether to save it), the program is generated and saved under a bare name typed into the
# file dialog: the file must land beside the drawing, and the settings must remember that folder
# for the next save.
source "$(dirname "$0")/../ProgramSession.sh" gcode_save
source "$(dirname "$0")/../DialogProbe.sh"
source "$(dirname "$0")/../../dialogs/cnc/MillDrawingSession.sh"
program=$1
fixture=$2
tools=$3

# The working folder of the program is not where the drawing lies (scripts/run.sh starts it in
# the source tree).
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
open_mill_drawing "$program" "$fixture" "$tools"
xdotool mousemove "${operation_in_tree[@]}" click --repeat 2 --delay 80 1
wait_for_probed_dialog 'CNC Machining Properties'
fill_outer_mill_editor
wait_for_window '\*mill - Quillmar'
focus_window "$main"

generate_program
click "${save_button[@]}"
wait_for_dialog 'Save As'
xdotool type --delay 10 prog
xdotool key Return
wait_until 60 "the saved program" test -s "$work/prog.nc"
[ ! -e "$work/elsewhere/prog.nc" ] || fail "the program was also saved in the working folder"
grep -q '^G' "$work/prog.nc" || fail "the saved file holds no program: $(head -c 300 "$work/prog.nc")"
grep -qx "ProgramFolder=$work" "$HOME/.config/Quillmar/Quillmar.conf" ||
  fail "the folder was not remembered: $(cat "$HOME/.config/Quillmar/Quillmar.conf")"
[ ! -s "$QUILLMAR_MESSAGE_LOG" ] || fail "messages were shown"
end_without_saving
echo "PASS (gcode_save)"
