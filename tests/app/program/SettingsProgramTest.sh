#!/usr/bin/env bash
# The settings files at start-up and exit in the whole program, under an X server of its own:
#   SettingsProgramTest.sh CASE PROGRAM SOURCE_TREE
# unreadable_ccnf, unreadable_cmac, unreadable_ctcl, unreadable_copt: the user's file of that
#   kind cannot be read. Start-up names it with the reader's reason (the technology file's case
#   also the install folder's starter set in use); after the exit the file is byte for byte what
#   it was and the exit's message says it was kept.
# unwritable_folder: a file lies where the user data folder should be. Start-up says the settings
#   cannot be stored there; File > Exit names each file with its reason and offers to save the
#   data elsewhere, and the files chosen in the save dialogs hold it.
# fresh_home_machines: the first start of a new user confirms the machine list at once with OK.
source "$(dirname "$0")/../ProgramSession.sh" "settings_$1"
source "$(dirname "$0")/../DialogProbe.sh"
program=$2
source_tree=$3
data=$HOME/Documents/Quillmar
use_install_folder_in_english

start_main() {
  start_program "$program"
  pid=$!
}

# Waits for the message with id $1 in the log, then answers it with Return (its default button).
answer_message() {
  wait_until 60 "the message $1" log_holds "$1"
  wait_for_dialog Quillmar
  xdotool key Return
}

# The text of the last message with id $1 in the log (the lines up to the next message).
logged_text() {
  awk -F'\t' -v id="$1" '/^[0-9]+\t/ { inside = ($1 == id); if (inside) text = "" } inside { text = text $0 "\n" } END { printf "%s", text }' \
    "$QUILLMAR_MESSAGE_LOG"
}

expect_in_message() {
  [[ $(logged_text "$1") == *"$2"* ]] || fail "message $1 does not hold: $2"
}

main_window_shown() { window_shown '^Quillmar$' && xdotool getwindowgeometry "$found_window" | grep -q 'Geometry: 1024x768'; }

unreadable_case() {
  local name=$1 kind=$2 reason=$3
  mkdir -p "$data"
  cp "$work/damaged" "$data/$name"
  start_main
  answer_message 8960
  expect_in_message 8960 "These settings files could not be read. Until they are mended the program runs on the default values, and each is kept unchanged:"
  expect_in_message 8960 "$data/$name	 ($kind)
	$data/$name:"
  expect_in_message 8960 "$reason"
  wait_until 60 "the main window" main_window_shown
  stop_program "$pid"
  cmp "$work/damaged" "$data/$name" || fail "$name changed at exit"
  expect_in_message 8962 "These settings files were kept unchanged, since they could not be read at start-up:
$data/$name	 ($kind)
	$data/$name:"
}

case $case_name in
settings_unreadable_ccnf)
  cp "$source_tree/tests/fixtures/cncconfig/user-toolchange-tab.ccnf" "$work/damaged"
  unreadable_case Quillmar.ccnf "G-Code and Machine Configuration" \
    ":61: the text of cmd_toolchange: holds a control character (0x09)"
  ;;
settings_unreadable_cmac)
  printf '#MACHINELIST\n#MACHINE\n' >"$work/damaged"
  unreadable_case Quillmar.cmac "Machine List" "Quillmar.cmac:"
  ;;
settings_unreadable_ctcl)
  # The user's file cut in its fifth line; the install folder holds the starter set.
  cp "$source_tree/app/install/Quillmar.ctcl" "$QUILLMAR_INSTALL_DIR/Quillmar.ctcl"
  head -n 4 "$QUILLMAR_INSTALL_DIR/Quillmar.ctcl" >"$work/damaged"
  sed -n 5p "$QUILLMAR_INSTALL_DIR/Quillmar.ctcl" | head -c 5 >>"$work/damaged"
  unreadable_case Quillmar.ctcl "Tool List and Material Storage" \
    "The tools, tool changer and materials of the starter set $QUILLMAR_INSTALL_DIR/Quillmar.ctcl are in use instead."
  ;;
settings_unreadable_copt)
  printf '#OPTIONS\n\tmax_undos many\n' >"$work/damaged"
  unreadable_case Quillmar.copt "Program Options and Colors" "Quillmar.copt:2: "
  ;;
settings_unwritable_folder)
  mkdir -p "$HOME/Documents"
  echo "a file where the folder should be" >"$data"
  start_main
  answer_message 8965
  expect_in_message 8965 "The settings cannot be stored in the folder $data: $data is a file, not a folder."
  wait_until 60 "the main window" main_window_shown
  focus_window "$found_window"
  # File > Exit, the menu's last item.
  open_menu alt+f File
  xdotool key Up Return
  answer_message 8781
  expect_in_message 8781 "$data/Quillmar.ctcl	 (Tool List and Material Storage)
	the folder $data cannot be made: "
  expect_in_message 8781 "Save the settings of this run in other files?"
  mkdir -p "$work/elsewhere"
  for file in tools.ctcl machine.ccnf options.copt; do
    wait_until 60 "a save dialog" window_shown '^Save elsewhere: '
    focus_window "$found_window"
    xdotool type --delay 10 "$work/elsewhere/$file"
    # The dialog's completer settles before Return takes the name as typed.
    sleep 0.5
    xdotool key Return
    wait_until 60 "the file $file" test -s "$work/elsewhere/$file"
  done
  wait_for_exit "$pid"
  [ "$exit_status" -eq 0 ] || fail "exit status $exit_status"
  [ "$(head -c 9 "$work/elsewhere/tools.ctcl")" = "#TOOLLIST" ] || fail "tools.ctcl holds no tool list"
  [ "$(head -c 10 "$work/elsewhere/machine.ccnf")" = "#CNCCONFIG" ] || fail "machine.ccnf holds no configuration"
  [ "$(head -c 8 "$work/elsewhere/options.copt")" = "#OPTIONS" ] || fail "options.copt holds no options"
  [ "$(cat "$data")" = "a file where the folder should be" ] || fail "the file in the folder's place changed"
  ;;
settings_fresh_home_machines)
  start_main
  wait_until 60 "the main window" main_window_shown
  main=$found_window
  focus_window "$main"
  [ ! -e "$data" ] || fail "the user data folder exists before anything was stored"
  # The "CNC Configuration" menu right of "Options"; its first item is Machines.
  open_menu alt+o Options
  open_menu Right 'CNC Configuration'
  xdotool key Return
  wait_for_probed_dialog 'Machine Configurations'
  click_control 1
  wait_for_probed_close 'Machine Configurations'
  [ -s "$data/Quillmar.ctcl" ] || fail "OK stored no technology file"
  [ ! -e "$QUILLMAR_MESSAGE_LOG" ] || fail "unexpected messages: $(cat "$QUILLMAR_MESSAGE_LOG")"
  stop_program "$pid"
  ;;
*)
  fail "no such case"
  ;;
esac
echo "PASS ($case_name)"
