# The session of one whole-program test case, sourced by the case scripts that run under the X
# own X server (tests/app/OwnXServer.sh):
#   source "$(dirname "$0")/../ProgramSession.sh" CASE
# It gives the case a fresh home folder, its own message log and no system settings; it starts and
# stops the program, and waits for what the program shows by polling with a deadline instead of
# sleeping for a guessed time. Each wait logs how long it took; a missed deadline or a failed check
# prints what was there instead (windows, message log, a screenshot). At the end every program
# still running is stopped before the script returns, so that the X server ends only after the
# program has gone.
#
# The deadlines are for a slow, busy machine; QUILLMAR_TEST_WAIT_SCALE multiplies them (2 doubles
# them). Screenshots of failures go to QUILLMAR_TEST_SCREENSHOT_DIR (default: the temporary folder).
# shellcheck shell=bash
set -euo pipefail
case_name=$1

wait_scale=${QUILLMAR_TEST_WAIT_SCALE:-1}
if ! [[ $wait_scale =~ ^[0-9]+(\.[0-9]+)?$ ]]; then
  echo "FAIL ($case_name): QUILLMAR_TEST_WAIT_SCALE is not a number: $wait_scale" >&2
  exit 1
fi

work=$(mktemp -d)
export HOME=$work/home
mkdir -p "$HOME"
unset XDG_CONFIG_HOME LC_ALL LC_MESSAGES LANGUAGE QUILLMAR_INSTALL_DIR
export XDG_CONFIG_DIRS=$work/system-config
export QUILLMAR_MESSAGE_LOG=$work/messages.log
# The start-up update check asks a loopback port that nobody serves, never the network.
export QUILLMAR_UPDATE_URL=${QUILLMAR_UPDATE_URL:-https://127.0.0.1:9/api/currentVersion/}
export LANG=C.UTF-8

# The programs started by start_program that have not been waited for.
running=()

# Microseconds of the wall clock. EPOCHREALTIME writes the locale's decimal separator, which the
# German cases change: only its digits are kept.
now_us() {
  local time=$EPOCHREALTIME
  echo $((10#${time//[!0-9]/}))
}

# Microseconds as seconds with one decimal: "3.2".
seconds_of() { printf '%d.%d' $(($1 / 1000000)) $(($1 % 1000000 / 100000)); }

# The deadline of a wait of $1 seconds (before scaling) in microseconds, without floating point.
scaled_us() {
  local whole=${wait_scale%%.*} fraction=
  [[ $wait_scale != *.* ]] || fraction=${wait_scale#*.}
  fraction=${fraction:0:3}
  while [ ${#fraction} -lt 3 ]; do fraction+=0; done
  echo $(($1 * (10#$whole * 1000 + 10#$fraction) * 1000))
}

# What the screen and the program show: the named windows (visible ones marked), the message log
# and a screenshot kept where the test output names it.
show_what_is_seen() {
  echo "--- what was seen ($case_name):"
  local visible id
  visible=" $(xdotool search --onlyvisible --name '.' 2>/dev/null | tr '\n' ' ' || true) "
  for id in $(xdotool search --name '.' 2>/dev/null || true); do
    local mark=hidden
    [[ $visible != *" $id "* ]] || mark=visible
    echo "window $id ($mark): '$(xdotool getwindowname "$id" 2>/dev/null || true)'" \
      "$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/ *Geometry: //p')"
  done
  if [ -s "$QUILLMAR_MESSAGE_LOG" ]; then
    echo "message log:"
    cat "$QUILLMAR_MESSAGE_LOG"
  else
    echo "message log: empty"
  fi
  local pid
  for pid in "${running[@]}"; do
    echo "program $pid: $(ps -o stat=,etime=,time= -p "$pid" 2>/dev/null || echo gone)"
  done
  local folder=${QUILLMAR_TEST_SCREENSHOT_DIR:-${TMPDIR:-/tmp}}
  mkdir -p "$folder"
  local shot
  shot=$folder/$case_name-$(date +%Y%m%d-%H%M%S)-$$.png
  if import -window root "$shot" 2>/dev/null; then
    echo "screenshot: $shot"
  else
    echo "screenshot: none could be taken"
  fi
  echo "---"
}

fail() {
  echo "FAIL ($case_name): $*" >&2
  show_what_is_seen >&2
  exit 1
}

# wait_until SECONDS WHAT CHECK...: runs CHECK every fifth of a second until it succeeds and logs
# how long that took; fails with what was seen when the scaled deadline passes first, or at once
# when a program ended that nobody waits to end. A check may set seen to what it found, which the
# failure then names.
seen=
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local start now deadline
  start=$(now_us)
  deadline=$((start + $(scaled_us "$seconds")))
  seen=
  until "$@"; do
    now=$(now_us)
    [ "$now" -lt "$deadline" ] || fail "waited $(seconds_of $((now - start))) s for $what in vain${seen:+; last seen: $seen}"
    [ "$1" = has_exited ] || fail_if_one_ended "$what"
    sleep 0.2 # the polling interval between two checks
  done
  echo "waited $(seconds_of $(($(now_us) - start))) s for $what"
}

# Whether a visible window's name matches the regular expression $1; sets found_window to the
# first one.
found_window=
window_shown() {
  found_window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
  [ -n "$found_window" ]
}

window_gone() { ! window_shown "$1"; }

# Waits for a visible window whose name matches $1 (the whole name) and sets window to it.
wait_for_window() {
  wait_until 120 "window '$1'" window_shown "^$1\$"
  window=$found_window
}

# Gives the keyboard to window $1. Without a window manager activating fails; focusing serves.
focus_window() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
}

# Waits for a dialog named $1 and gives it the keyboard. A dialog is visible before the program
# has moved the keyboard to it, and on a busy machine keys sent in between reach the window
# below (a file name typed into a file dialog loses its first letters); so no key goes to a new
# dialog before this.
wait_for_dialog() {
  wait_for_window "$1"
  focus_window "$window"
}

# Whether the message log holds exactly $1.
log_is() {
  [ -f "$QUILLMAR_MESSAGE_LOG" ] && [ "$(cat "$QUILLMAR_MESSAGE_LOG"; printf x)" = "${1}x" ]
}

# Whether the message log holds a message with the id $1.
log_holds() { [ -f "$QUILLMAR_MESSAGE_LOG" ] && grep -q "^$1	" "$QUILLMAR_MESSAGE_LOG"; }

# Starts the program line given in the background; $! is its process id.
start_program() {
  "$@" &
  running+=("$!")
}

# Whether process $1 has ended (gone, or a zombie waiting to be reaped).
has_exited() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 0
  [[ $state == Z* ]]
}

# Fails when one of the running programs has ended, naming its exit status.
fail_if_one_ended() {
  local pid status
  for pid in "${running[@]}"; do
    has_exited "$pid" || continue
    status=0
    wait "$pid" || status=$?
    forget_program "$pid"
    fail "program $pid ended with status $status while waiting for $1"
  done
}

forget_program() {
  local kept=() pid
  for pid in "${running[@]}"; do
    [ "$pid" = "$1" ] || kept+=("$pid")
  done
  running=("${kept[@]}")
}

# Waits for program $1 to end and sets exit_status to its status.
wait_for_exit() {
  wait_until 60 "program $1 to exit" has_exited "$1"
  exit_status=0
  wait "$1" || exit_status=$?
  forget_program "$1"
}

# Sends signal $2 (TERM by default) to program $1 and waits for it to end with status 0.
stop_program() {
  kill -s "${2:-TERM}" "$1"
  wait_for_exit "$1"
  [ "$exit_status" -eq 0 ] || fail "exit status $exit_status after SIG${2:-TERM}"
}

# On leaving, whether passed or failed: a program still running gets SIGTERM, and SIGKILL when it
# has not ended within the deadline (a modified drawing asks whether to save it). Only then is the
# script done and the X server may go down.
end_session() {
  local pid
  for pid in "${running[@]}"; do
    echo "stopping program $pid, still running at the end" >&2
    kill -s TERM "$pid" 2>/dev/null || true
    local deadline=$(($(now_us) + $(scaled_us 30)))
    while ! has_exited "$pid" && [ "$(now_us)" -lt "$deadline" ]; do sleep 0.2; done # the polling interval
    has_exited "$pid" || { echo "program $pid did not end on SIGTERM: killed" >&2 && kill -s KILL "$pid"; } || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap end_session EXIT

# An install folder of the test's own and English as the user's language.
use_install_folder_in_english() {
  mkdir -p "$work/install" "$HOME/.config/Quillmar"
  export QUILLMAR_INSTALL_DIR=$work/install
  printf '[General]\nLanguage=1033\n' >"$HOME/.config/Quillmar/Quillmar.conf"
}

# Screenshots of the whole screen as raw 8-bit RGB in $shot, $screen_width pixels a row.
use_screenshots() {
  screen_width=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ { split($2, d, "x"); print d[1] }' || true)
  [ -n "$screen_width" ] || screen_width=1280
  shot=$work/screen.rgb
}
screenshot() { import -window root -depth 8 "rgb:$shot"; }

# The geometry of window $1: sets X, Y, WIDTH and HEIGHT.
geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }

# The program starts once this test's X server answers.
x_server_answers() { xdpyinfo >/dev/null 2>&1; }
wait_until 60 "the X server" x_server_answers
