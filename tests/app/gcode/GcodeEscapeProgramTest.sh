#!/usr/bin/env bash
# Escape pressed in dialogs before an Update of the G-code, in the whole program under an X server
# of its own:
#   GcodeEscapeProgramTest.sh PROGRAM FIXTURE TOOLS
# FIXTURE is the milling drawing (mill.riro), TOOLS the technology file with tool 1. The operation
# is set to mill the outline outside with T01 and the program generated and saved. Then its editor
# is opened by a double-click in the tree and closed with Escape, and the program's save dialog is
# closed with Escape too; the G-code updated and saved again is the whole program, byte for byte
# the one before, with one spindle start, and nothing was said.
source "$(dirname "$0")/../ProgramSession.sh" gcode_escape
source "$(dirname "$0")/../DialogProbe.sh"
source "$(dirname "$0")/../../dialogs/cnc/MillDrawingSession.sh"
program=$1
fixture=$2
tools=$3

open_mill_drawing "$program" "$fixture" "$tools"
xdotool mousemove "${operation_in_tree[@]}" click --repeat 2 --delay 80 1
wait_for_probed_dialog 'CNC Machining Properties'
fill_outer_mill_editor
wait_for_window '\*mill - Quillmar'
save_generated_program "$work/before.nc"
grep -q '^G' "$work/before.nc" || fail "the first program holds no moves: $(cat "$work/before.nc")"

# The editor, closed with Escape: nothing changes.
focus_window "$main"
xdotool mousemove "${operation_in_tree[@]}" click --repeat 2 --delay 80 1
wait_for_probed_dialog 'CNC Machining Properties'
wait_for_dialog 'CNC Machining Properties'
xdotool key Escape
wait_for_probed_close 'CNC Machining Properties'
wait_until 60 "the editor's window to go" window_gone '^CNC Machining Properties$'

# The program's save dialog, closed with Escape: nothing is saved.
focus_window "$main"
click "${save_button[@]}"
wait_for_dialog 'Save As'
xdotool key Escape
wait_until 30 "the save dialog to close" window_gone '^Save As$'

focus_window "$main"
save_generated_program "$work/after.nc"
cmp -s "$work/before.nc" "$work/after.nc" ||
  fail "the program after Escape differs from the one before: $(diff "$work/before.nc" "$work/after.nc" | head -40)"
starts=$(grep -cE '(^| )M0?3( |$)' "$work/after.nc" || true)
[ "$starts" -eq 1 ] || fail "$starts spindle starts in the program: $(cat "$work/after.nc")"
[ ! -s "$QUILLMAR_MESSAGE_LOG" ] || fail "messages were shown: $(cat "$QUILLMAR_MESSAGE_LOG")"
end_without_saving
echo "PASS (gcode_escape)"
