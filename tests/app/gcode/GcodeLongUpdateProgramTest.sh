#!/usr/bin/env bash
# A long Update of the G-code in the whole program, under an X server of its own:
#   GcodeLongUpdateProgramTest.sh PROGRAM FIXTURE TOOLS
# FIXTURE is the milling drawing (mill.riro), grown here to a 500 x 500 outline; TOOLS the
# technology file, whose tool 1 becomes a 3 mm mill with 20 mm of extension. The operation pockets
# the outline 50 mm deep with that tool: a program of many lines whose generation reports that
# the extension is too short.
#  - Save of that program asks whether to save it all the same; Return answers the safe No: no
#    file dialog opens and nothing is written.
#  - A second Update gets a single Escape late, when nine tenths of the first Update's time have
#    passed (its generation long done): the Update stops and says so (9630).
source "$(dirname "$0")/../ProgramSession.sh" gcode_long_update
source "$(dirname "$0")/../DialogProbe.sh"
source "$(dirname "$0")/../../dialogs/cnc/MillDrawingSession.sh"
program=$1
fixture=$2
tools=$3

sed -e 's/50\.0000000000/500.0000000000/g' -e 's/30\.0000000000/500.0000000000/g' "$fixture" >"$work/big.riro"
sed -e 's/^\(\t\tD \+\)6\.000$/\13.000/' -e 's/^\(\t\t\tstep_xy \+\)3\.000$/\11.500/' "$tools" >"$work/d3.ctcl"
grep -q '500.0000000000' "$work/big.riro" || fail "the outline was not grown"
grep -qP '^\t\tD +3\.000$' "$work/d3.ctcl" || fail "the tool was not made a 3 mm mill"

# The program's processor time in clock ticks (user and system), from /proc.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
# Whether the program has done nothing for half a second: its processor time stands still.
program_idle() {
  local ticks
  ticks=$(cpu_ticks)
  sleep 0.5
  [ "$(cpu_ticks)" = "$ticks" ]
}
# Clicks "G-Code Update" and waits until the program has gone idle; sets update_us to the time
# that took.
update_and_wait() {
  local start
  start=$(now_us)
  click "${gcode_update[@]}"
  sleep 0.5
  wait_until 300 "the Update to end" program_idle
  update_us=$(($(now_us) - start))
}

open_drawing_as big "$program" "$work/big.riro" "$work/d3.ctcl"
xdotool mousemove "${operation_in_tree[@]}" click --repeat 2 --delay 80 1
wait_for_probed_dialog 'CNC Machining Properties'
click_control 1589
click_control 1582
xdotool type --delay 50 'T01'
xdotool key Return
type_into_control 1948 50
type_into_control 1604 1.5
click_control 1
wait_for_probed_close 'CNC Machining Properties'
wait_for_window '\*big - Quillmar'
focus_window "$main"
show_page "${cam_page[@]}" CAM
update_and_wait
echo "the whole Update took $(seconds_of "$update_us") s"
log_holds 9630 && fail "the Update was stopped without an Escape"

# Save of the faulty program: Return in the question answers No.
click "${save_button[@]}"
wait_until 30 "the question whether to save all the same" log_holds 9631
grep -q 'extension length insufficient' "$QUILLMAR_MESSAGE_LOG" || fail "the question names no error"
wait_for_window Quillmar
focus_window "$window"
xdotool key Return
wait_until 30 "the question to close" window_gone '^Quillmar$'
sleep 1
window_shown '^Save As$' && fail "Return opened the file dialog"
[ -z "$(find "$work" "$HOME/Documents" -name '*.nc' -newer "$work/big.riro" 2>/dev/null)" ] || fail "a program was written"

# A single Escape late in a second Update.
focus_window "$main"
start=$(now_us)
click "${gcode_update[@]}"
late_us=$((update_us * 9 / 10))
while [ "$(($(now_us) - start))" -lt "$late_us" ]; do sleep 0.05; done
xdotool key Escape
echo "Escape pressed $(seconds_of "$late_us") s into the Update"
wait_until 60 "the Update to say it was stopped" log_holds 9630
stopped_us=$(($(now_us) - start))
echo "the stopped Update ended after $(seconds_of "$stopped_us") s"
wait_for_window Quillmar
focus_window "$window"
xdotool key Return
end_without_saving
echo "PASS (gcode_long_update)"
