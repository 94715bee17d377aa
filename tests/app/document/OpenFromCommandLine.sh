#!/usr/bin/env bash
# The program started with a native document named on its command line, under its own X
# server (tests/app/OwnXServer.sh):
#   OpenFromCommandLine.sh CASE PROGRAM FIXTURE
# Each case gets a fresh home folder and its own message log; the program ends by SIGTERM and
# must exit with 0.
source "$(dirname "$0")/../ProgramSession.sh" "$1"
program=$2
fixture=$3

use_install_folder_in_english

# Starts the program on the file, waits for the window title (and the message the read shows,
# when one is given), then ends it by SIGTERM.
run_on() {
  local file=$1 title=$2
  start_program "$program" "$file"
  local pid=$!
  [ -z "${3:-}" ] || wait_until 120 "the message $3" log_holds "$3"
  wait_for_window "$title"
  stop_program "$pid"
}

case $case_name in
native)
  cp "$fixture" "$work/rect.riro"
  run_on "$work/rect.riro" "rect - Quillmar"
  [ ! -e "$QUILLMAR_MESSAGE_LOG" ] || fail "unexpected messages: $(cat "$QUILLMAR_MESSAGE_LOG")"
  ;;
not_a_document)
  echo "shopping list" >"$work/rect.riro"
  run_on "$work/rect.riro" Quillmar 8796
  [ "$(head -n 2 "$QUILLMAR_MESSAGE_LOG")" = "8796	There were problems reading the file:
rect.riro, line 1: not a Quillmar document" ] || fail "message log holds: $(cat "$QUILLMAR_MESSAGE_LOG")"
  ;;
*)
  fail "no such case"
  ;;
esac
echo "PASS ($case_name)"
