#!/usr/bin/env bash
# One whole-program case of start-up and exit, run under the X server xvfb-run started:
#   ProgramTest.sh CASE PROGRAM
# Each case gets a fresh home folder, its own message log (QUILLMAR_MESSAGE_LOG) and no system
# settings; the program ends by SIGTERM or SIGINT and must exit with 0.
set -euo pipefail
case_name=$1
program=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home
mkdir -p "$HOME"
unset XDG_CONFIG_HOME LC_ALL LC_MESSAGES LANGUAGE QUILLMAR_INSTALL_DIR
export XDG_CONFIG_DIRS=$work/system-config
export QUILLMAR_MESSAGE_LOG=$work/messages.log
export LANG=C.UTF-8
data=$HOME/Documents/Quillmar

fail() {
  echo "FAIL ($case_name): $*" >&2
  exit 1
}

with_install_folder() {
  export QUILLMAR_INSTALL_DIR=$work/install
  mkdir -p "$QUILLMAR_INSTALL_DIR"
}

# The user's settings file with the language identifier.
set_language() {
  mkdir -p "$HOME/.config/Quillmar"
  printf '[General]\nLanguage=%s\n' "$1" >"$HOME/.config/Quillmar/Quillmar.conf"
}

# Starts the program, waits, sends the signal and checks the exit status.
run_until_signal() {
  local signal=$1
  "$program" &
  local pid=$!
  sleep 3
  kill -s "$signal" "$pid"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status after SIG$signal"
}

# The keywords ("#...") of a file in their order, on one line.
keywords() { grep -o '^#[A-Z]*' "$1" | tr '\n' ' '; }

expect_log() {
  local expected=$1
  [ -f "$QUILLMAR_MESSAGE_LOG" ] || fail "no message was logged"
  local actual
  actual=$(cat "$QUILLMAR_MESSAGE_LOG"; printf x)
  [ "$actual" = "${expected}x" ] || fail "message log differs; expected:
$expected
got:
${actual%x}"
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

# Without an install folder: the program is copied where no share/quillmar is beside it. The
# start-up message waits for its OK; after it the program runs on with its main window.
run_without_install_folder() {
  local expected=$1
  mkdir -p "$work/bin"
  cp "$program" "$work/bin/quillmar"
  "$work/bin/quillmar" &
  local pid=$!
  sleep 3
  expect_log "8775	$expected
"
  local box
  box=$(xdotool search --onlyvisible --name '^Quillmar$' | head -n 1)
  [ -n "$box" ] || fail "no message box is shown"
  xdotool mousemove --window "$box" 20 20 key Return
  sleep 2
  local window
  window=$(xdotool search --onlyvisible --name '^Quillmar$' | head -n 1)
  [ -n "$window" ] || fail "no main window after the message"
  [ "$(xdotool getwindowgeometry "$window" | grep -c 'Geometry: 1024x768')" -eq 1 ] || fail "the main window is not shown"
  kill -s TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status"
  [ -f "$data/Quillmar.copt" ] || fail "the settings were not written at exit"
}

case $case_name in
sigterm | sigint)
  with_install_folder
  run_until_signal "$(echo "${case_name#sig}" | tr a-z A-Z)"
  check_fresh_exit_files
  ;;
unwritable_folder)
  with_install_folder
  mkdir -p "$HOME/Documents"
  echo "a file where the folder should be" >"$data"
  printf '#OPTIONS\n\tpath_techno "/nonexistent/x"\n' >"$QUILLMAR_INSTALL_DIR/Quillmar.copt"
  run_until_signal TERM
  expect_log "8781	The following Files could not be written:
	$data/Quillmar.ctcl	 (Tool List and Material Storage)
$data/Quillmar.ccnf	 (G-Code and Machine Configuration)
$data/Quillmar.copt	 (Program Options and Colors)

"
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
