#!/usr/bin/env bash
# One whole-program case of start-up and exit, run under its own X server (tests/app/OwnXServer.sh):
#   ProgramTest.sh CASE PROGRAM
# Each case gets a fresh home folder, its own message log (QUILLMAR_MESSAGE_LOG) and no system
# settings; the program ends by SIGTERM or SIGINT and must exit with 0.
source "$(dirname "$0")/../ProgramSession.sh" "$1"
program=$2
data=$HOME/Documents/Quillmar

with_install_folder() {
  export QUILLMAR_INSTALL_DIR=$work/install
  mkdir -p "$QUILLMAR_INSTALL_DIR"
}

# The user's settings file with the language identifier.
set_language() {
  mkdir -p "$HOME/.config/Quillmar"
  printf '[General]\nLanguage=%s\n' "$1" >"$HOME/.config/Quillmar/Quillmar.conf"
}

# Starts the program, waits for its main window, sends the signal and checks the exit status.
run_until_signal() {
  start_program "$program"
  local pid=$!
  wait_for_window Quillmar
  stop_program "$pid" "$1"
}

# The keywords ("#...") of a file in their order, on one line.
keywords() { grep -o '^#[A-Z]*' "$1" | tr '\n' ' '; }

expect_log() {
  log_is "$1" || fail "message log differs; expected:
$1"
}

check_fresh_exit_files() {
  [ "$(head -c 8 "$data/Quillmar.copt")" = "#OPTIONS" ] || fail "Quillmar.copt does not start with #OPTIONS"
  local technology
  technology=$(keywords "$data/Quillmar.ctcl")
  [[ $technology =~ ^#TOOLLIST\ .*#TOOLCHANGER\ .*#MATLIST ]] || fail "Quillmar.ctcl holds: $technology"
  local configuration
  configuration=$(keywords "$data/Quillmar.ccnf")
  [[ $configuration =~ ^#CNCCONFIG\ .*#END\ $ ]] || fail "Quillmar.ccnf holds: $configuration"
  [ ! -e "$data/Quillmar.cmac" ] || fail "a machine list without machines was written"
  [ ! -e "$data/AutoSave" ] || fail "an AutoSave folder was left"
  [ ! -e "$QUILLMAR_MESSAGE_LOG" ] || fail "unexpected messages: $(cat "$QUILLMAR_MESSAGE_LOG")"
}

# Whether a visible window named Quillmar has the main window's size (the message box has the same
# name).
main_window_shown() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Quillmar$' 2>/dev/null || true); do
    xdotool getwindowgeometry "$id" | grep -q 'Geometry: 1024x768' && return 0
  done
  return 1
}

# Without an install folder: the program is copied where no share/quillmar is beside it. The
# start-up message waits for its OK; after it the program runs on with its main window.
run_without_install_folder() {
  local expected=$1
  mkdir -p "$work/bin"
  cp "$program" "$work/bin/quillmar"
  start_program "$work/bin/quillmar"
  local pid=$!
  wait_until 120 "the message 8775" log_is "8775	$expected
"
  wait_for_dialog Quillmar
  xdotool mousemove --window "$window" 20 20 key Return
  wait_until 60 "the main window of 1024x768 after the message" main_window_shown
  stop_program "$pid"
  [ -f "$data/Quillmar.copt" ] || fail "the settings were not written at exit"
}

case $case_name in
sigterm | sigint)
  with_install_folder
  run_until_signal "$(echo "${case_name#sig}" | tr a-z A-Z)"
  check_fresh_exit_files
  ;;
autosave_survives)
  with_install_folder
  mkdir -p "$data/AutoSave"
  printf '"."\n#DOCUMENT\n' >"$data/AutoSave/a.save"
  run_until_signal TERM
  [ "$(cat "$data/AutoSave/a.save")" = '"."
#DOCUMENT' ] || fail "AutoSave/a.save did not survive"
  ;;
german_locale_bytes)
  with_install_folder
  set_language 1033
  run_until_signal TERM
  mv "$data" "$work/english"
  export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
  run_until_signal TERM
  for file in Quillmar.copt Quillmar.ctcl Quillmar.ccnf; do
    cmp "$work/english/$file" "$data/$file" || fail "$file differs under a German locale"
  done
  grep -q '[0-9]\.[0-9]' "$data/Quillmar.copt" || fail "the options hold no decimal number to compare"
  ;;
no_install_english)
  set_language 1033
  run_without_install_folder "The Quillmar installation Path is not set!!"
  ;;
no_install_german_setting)
  set_language 1031
  run_without_install_folder "Der Installationspfad von Quillmar ist nicht gesetzt!"
  ;;
no_install_swiss_german_system)
  export LANG=de_CH.UTF-8
  run_without_install_folder "Der Installationspfad von Quillmar ist nicht gesetzt!"
  ;;
no_install_french_system)
  export LANG=fr_FR.UTF-8
  run_without_install_folder "The Quillmar installation Path is not set!!"
  ;;
*)
  fail "no such case"
  ;;
esac
echo "PASS ($case_name)"
