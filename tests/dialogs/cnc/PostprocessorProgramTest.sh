#!/usr/bin/env bash
# The postprocessor dialog in the whole program, under an X server of its own, worked through
# the menu and the dialog probe:
#   PostprocessorProgramTest.sh PROGRAM FIXTURE TOOLS CHECKER
# "G Code Postprocessor..." of the "CNC Configuration" menu opens the dialog over the active
# configuration; the extension "ngc", numbering on with the increment 10 and OK make it the one in
# use. "G-Code Update" on the CAM page and the program's Save then write prog.ngc, whose lines must be numbered in steps of 10 and run through
# the interpreter (CHECKER).
source "$(dirname "$0")/../../app/ProgramSession.sh" postprocessor
source "$(dirname "$0")/../../app/DialogProbe.sh"
source "$(dirname "$0")/MillDrawingSession.sh"
program=$1
fixture=$2
tools=$3
checker=$4

saved=$work/prog.ngc
open_mill_drawing "$program" "$fixture" "$tools"
# The operation gets its tool and depths: a program whose generation reported errors would first
# ask whether to save it.
xdotool mousemove "${operation_in_tree[@]}" click --repeat 2 --delay 80 1
wait_for_probed_dialog 'CNC Machining Properties'
fill_outer_mill_editor
wait_for_window '\*mill - Quillmar'
focus_window "$main"

# The "Options" menu by its access key, the menu to its right ("CNC Configuration"), whose
# fourth item is the postprocessor (Machines, Mechanics and Switches and Relays come first).
open_menu alt+o 'Options'
open_menu Right 'CNC Configuration'
xdotool key Down Down Down Return
postprocessor_shown() {
  local title
  title=$(awk -F'\t' '$1 == "dialog" && $2 == "shown" && index($3, "CNC Configuration: G Code Post Processor") == 1 { t = $3 } END { print t }' \
    "$QUILLMAR_DIALOG_PROBE" 2>/dev/null)
  seen="probe: $(tail -n 1 "$QUILLMAR_DIALOG_PROBE" 2>/dev/null || echo nothing)"
  [ -n "$title" ] || return 1
  postprocessor_title=$title
}
wait_until 60 "the postprocessor dialog" postprocessor_shown
wait_for_probed_dialog "$postprocessor_title"

type_into_control 1469 ngc
probed_control 1468
[ "$control_value" = 0 ] || fail "numbering is on before the test turns it on"
# The box's click enables the lists, which the probe recorded disabled: the keyboard goes on from
# the box to the number of digits and then to the increment, whose last entry is 10.
click_control 1468
# The lists' enabled state is not probed while the dialog is open: the keys and the OK click each
# follow the step before them after a pause in which the dialog has handled it.
sleep 0.3
xdotool key Tab Tab End
sleep 0.3
click_control 1586
wait_for_probed_close "$postprocessor_title"
probed_control 1469 closed
[ "$control_value" = ngc ] || fail "the dialog closed with the extension '$control_value'"
probed_control 1461 closed
[[ $control_value == *10* ]] || fail "the dialog closed with the increment '$control_value'"

focus_window "$main"
save_generated_program "$saved"

"$checker" "$saved" 10 || fail "the saved program: $(cat "$saved")"
end_without_saving
echo "PASS (postprocessor)"
