#!/usr/bin/env bash
# The program started with a native document named on its command line, under the X server
# xvfb-run started:
#   OpenFromCommandLine.sh CASE PROGRAM FIXTURE
# Each case gets a fresh home folder and its own message log; the program ends by SIGTERM and
# must exit with 0.
set -euo pipefail
case_name=$1
program=$2
fixture=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home
mkdir -p "$HOME" "$work/install"
unset XDG_CONFIG_HOME LC_ALL LC_MESSAGES LANGUAGE
export XDG_CONFIG_DIRS=$work/system-config
export QUILLMAR_INSTALL_DIR=$work/install
export QUILLMAR_MESSAGE_LOG=$work/messages.log
export LANG=C.UTF-8
mkdir -p "$HOME/.config/Quillmar"
printf '[General]\nLanguage=1033\n' >"$HOME/.config/Quillmar/Quillmar.conf"

fail() {
  echo "FAIL ($case_name): $*" >&2
  exit 1
}

# Starts the program on the file, checks the window title, then ends it by SIGTERM.
run_on() {
  local file=$1 title=$2
  "$program" "$file" &
  local pid=$!
  sleep 4
  local window
  window=$(xdotool search --onlyvisible --name "^${title}\$" | head -n 1 || true)
  kill -s TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status"
  [ -n "$window" ] || fail "no window titled '$title'"
}

case $case_name in
native)
  cp "$fixture" "$work/rect.riro"
  run_on "$work/rect.riro" "rect - Quillmar"
  [ ! -e "$QUILLMAR_MESSAGE_LOG" ] || fail "unexpected messages: $(cat "$QUILLMAR_MESSAGE_LOG")"
  ;;
not_a_document)
  echo "shopping list" >"$work/rect.riro"
  run_on "$work/rect.riro" Quillmar
  [ -f "$QUILLMAR_MESSAGE_LOG" ] || fail "the read problem was not shown"
  [ "$(head -n 2 "$QUILLMAR_MESSAGE_LOG")" = "8796	There were problems reading the file:
rect.riro, line 1: not a Quillmar document" ] || fail "message log holds: $(cat "$QUILLMAR_MESSAGE_LOG")"
  ;;
*)
  fail "no such case"
  ;;
esac
echo "PASS ($case_name)"
