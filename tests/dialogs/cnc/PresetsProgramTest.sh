#!/usr/bin/env bash
# The presets dialog in the whole program, under an X server of its own (tests/app/OwnXServer.sh),
# opened from the menu ("Options", its second item) and worked through the dialog probe:
#   PresetsProgramTest.sh CASE PROGRAM
# escape: Escape closes the dialog and the options file the program writes when it ends is the
#   same as after a run without the dialog.
# folder: the browse button beside the machine configuration path opens the folder picker; the
#   folder typed into it shows in the path field, OK takes it, and when the program ends the
#   configuration file lies in that folder and the options file names it.
source "$(dirname "$0")/../../app/ProgramSession.sh" "presets_$1"
source "$(dirname "$0")/../../app/DialogProbe.sh"
case=$1
program=$2

use_install_folder_in_english
options=$HOME/Documents/Quillmar/Quillmar.copt

start_main() {
  start_program "$program"
  pid=$!
  wait_for_window 'Quillmar'
  main=$window
  focus_window "$main"
}

open_presets() {
  # Without a drawing the menus are File, View, Options, ...; Options' first item is "Colors...".
  xdotool key --delay 300 alt+o Down Return
  wait_for_probed_dialog 'Presets'
  wait_for_dialog 'Presets'
}

case $case in
escape)
  start_main
  stop_program "$pid"
  [ -f "$options" ] || fail "no options file after the first run"
  cp "$options" "$work/options.before"
  start_main
  open_presets
  probed_control 2319
  [ "$control_visible" = 1 ] || fail "the machine configuration's browse button is not shown"
  xdotool key Escape
  wait_for_probed_close 'Presets'
  stop_program "$pid"
  cmp -s "$options" "$work/options.before" ||
    fail "the options file changed: $(diff "$work/options.before" "$options" | head -n 20)"
  ;;
folder)
  chosen=$work/machines
  mkdir -p "$chosen"
  start_main
  open_presets
  click_control 2319
  wait_for_dialog 'Path for Machine Configuration'
  xdotool type --delay 20 "$chosen"
  # The file dialog's completer may still be updating its list for the typed path; Return is
  # pressed after it has settled, so that it takes the path as typed.
  sleep 0.5
  xdotool key Return
  picker_gone() { window_gone '^Path for Machine Configuration$'; }
  wait_until 30 "the folder picker to close" picker_gone
  focus_window "$(xdotool search --onlyvisible --name '^Presets$' | head -n 1)"
  # Now and then a list of the dialog stands open after the picker closed (its popup takes the
  # first click); OK is clicked until the dialog has closed.
  closed_by_ok() {
    probed_dialog_is closed 'Presets' && return 0
    click_control 1586
    sleep 1 # the dialog's time to close before the next look
    probed_dialog_is closed 'Presets'
  }
  wait_until 30 "OK to close the dialog" closed_by_ok
  probed_control 2318 closed
  [ "$control_value" = "$chosen" ] || fail "the path field closed with '$control_value'"
  stop_program "$pid"
  [ -f "$chosen/Quillmar.ccnf" ] || fail "no configuration file in $chosen: $(ls -A "$chosen")"
  grep -Eq "^[[:space:]]*path_config[[:space:]]+\"$chosen\"" "$options" ||
    fail "the options file names another folder: $(grep path_config "$options")"
  ;;
*)
  fail "unknown case"
  ;;
esac
echo "PASS (presets $case)"
