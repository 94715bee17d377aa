#!/usr/bin/env bash
# Runs "bash SCRIPT ARGUMENTS..." under an X server of its own and ends the server afterwards.
# Usage: OwnXServer.sh XVFB SCRIPT ARGUMENTS...
# The server chooses its display number itself (-displayfd): it takes the first number whose
# socket it can bind, so tests started at the same time, here or in another build folder, never
# share a server. Looking for a free number first and starting the server on it (what xvfb-run
# -a does) races: two tests may pick the same number, and one of them then talks to the other's
# server until that one goes away. The number is written when the server accepts connections.
# -noreset: by default the server resets when its last client disconnects, and a client that
# connects during that reset is dropped ("could not connect to display"); the tests connect and
# disconnect all the time (xdpyinfo, screenshots, xdotool), so a program starting right after
# one of them would meet the reset, more often the busier the machine.
set -euo pipefail

xvfb=$1
shift
folder=$(mktemp -d)
number_file=$folder/display
"$xvfb" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$number_file" 2>"$folder/server.log" &
server=$!

stop_server() {
  kill -s TERM "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$folder"
}
trap stop_server EXIT

# The number ends with a newline once the server is ready; the deadline is for a busy machine.
scale_milli=$(awk -v s="${QUILLMAR_TEST_WAIT_SCALE:-1}" 'BEGIN { printf "%d", s * 1000 }')
deadline=$((SECONDS + (120 * scale_milli + 999) / 1000))
until [ "$(tail -c 1 "$number_file" 2>/dev/null | od -An -c | tr -d ' ')" = '\n' ]; do
  if ! kill -0 "$server" 2>/dev/null; then
    echo "FAIL: the X server ended before it took a display:" >&2
    cat "$folder/server.log" >&2
    exit 1
  fi
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "FAIL: the X server took no display within the deadline" >&2
    exit 1
  fi
  sleep 0.1 # the polling interval until the server names its display
done

export DISPLAY=":$(head -n 1 "$number_file")"
unset XAUTHORITY
status=0
bash "$@" || status=$?
# What the server said belongs to a failed test's record (a client refused, a socket lost).
if [ "$status" -ne 0 ] && [ -s "$folder/server.log" ]; then
  echo "--- the X server's log (display $DISPLAY):" >&2
  cat "$folder/server.log" >&2
fi
exit "$status"
