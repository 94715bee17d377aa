#!/usr/bin/env bash
# Save of a faulty program in the whole program, under an X server of its own:
#   GcodeFaultySaveProgramTest.sh PROGRAM FIXTURE TOOLS
# FIXTURE is the milling drawing (mill.riro), TOOLS the technology file, whose tool 1 has 20 mm of
# extension. The operation pockets the outline 50 mm deep with it, so the generation reports that
# the extension is too short. Save asks whether to save the program all the same; Return answers
# the safe No: no file dialog opens and nothing is written.
source "$(dirname "$0")/../ProgramSession.sh" gcode_faulty_save
source "$(dirname "$0")/../DialogProbe.sh"
source "$(dirname "$0")/../../dialogs/cnc/MillDrawingSession.sh"
program=$1
fixture=$2
tools=$3

open_mill_drawing "$program" "$fixture" "$tools"
xdotool mousemove "${operation_in_tree[@]}" click --repeat 2 --delay 80 1
wait_for_probed_dialog 'CNC Machining Properties'
click_control 1589
click_control 1582
xdotool type --delay 50 'T01'
xdotool key Return
type_into_control 1948 50
click_control 1
wait_for_probed_close 'CNC Machining Properties'
wait_for_window '\*mill - Quillmar'
focus_window "$main"
generate_program
click "${save_button[@]}"
wait_until 30 "the question whether to save all the same" log_holds 9631
grep -q 'extension length insufficient' "$QUILLMAR_MESSAGE_LOG" || fail "the question names no error"
wait_for_window Quillmar
focus_window "$window"
xdotool key Return
wait_until 30 "the question to close" window_gone '^Quillmar$'
# Yes would open the file dialog at once: a second without it tells.
sleep 1
window_shown '^Save As$' && fail "Return opened the file dialog"
[ -z "$(find "$work" "$HOME/Documents" -name '*.nc' 2>/dev/null)" ] || fail "a program was written"
end_without_saving
echo "PASS (gcode_faulty_save)"
