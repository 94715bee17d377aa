#!/usr/bin/env bash
# The program on a closed rectangle 0..100 x 0..50 named on its command line, under the X server
# xvfb-run started, driven with xdotool and judged by screenshot pixels:
#   ViewProgramTest.sh CASE PROGRAM FIXTURE PYTHON
# Each case gets a fresh home folder and its own message log; the program ends by SIGTERM and
# must exit with 0. The autosave case modifies the drawing, waits for the options' autosave
# period and answers the question that SIGTERM asks with No.
set -euo pipefail
case_name=$1
program=$2
fixture=$3
python=$4
pixels="$python $(dirname "$0")/ScreenPixels.py"

work=$(mktemp -d)
pid=
second=
cleanup() {
  [ -z "$pid" ] || kill -s TERM "$pid" 2>/dev/null || true
  [ -z "$second" ] || kill -s TERM "$second" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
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

screen_width=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ { split($2, d, "x"); print d[1] }' || true)
[ -n "$screen_width" ] || screen_width=1280
shot=$work/screen.rgb
screenshot() { import -window root -depth 8 "rgb:$shot"; }
pixel() { $pixels "$shot" "$screen_width" pixel "$1" "$2"; }

# The window's geometry: sets X, Y, WIDTH and HEIGHT.
geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }

# The box of the rectangle's blue outline inside the main window: "xmin ymin xmax ymax".
outline() {
  screenshot
  $pixels "$shot" "$screen_width" box 0 0 255 "$win_x" "$win_y" $((win_x + win_w - 1)) $((win_y + win_h - 1))
}

near() { # near A B TOLERANCE
  local d=$(($1 - $2))
  [ "${d#-}" -le "$3" ]
}

# Waits up to $1 seconds for the command after it to succeed, polling every half second.
wait_for() {
  local tries=$(($1 * 2))
  shift
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.5
  done
}
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true; }
has_window() { [ -n "$(window_named "$1")" ]; }

# The autosave case: the installation's options save every minute.
[ "$case_name" != autosave ] || printf '#OPTIONS\n\tautosave 1\n' >"$QUILLMAR_INSTALL_DIR/Quillmar.copt"
cp "$fixture" "$work/rect.riro"
"$program" "$work/rect.riro" &
pid=$!
wait_for 30 has_window '^rect - Quillmar$' || fail "no window titled 'rect - Quillmar'"
sleep 1
window=$(window_named '^rect - Quillmar$')
geometry "$window"
win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
read -r xmin ymin xmax ymax <<<"$(outline)"
[ "$xmin" != none ] || fail "no blue outline in the window"
centre_x=$(((xmin + xmax) / 2))
centre_y=$(((ymin + ymax) / 2))

case $case_name in
drawing)
  # The view's background fills its tab inside a one-pixel black frame; the outline lies inside.
  read -r bx0 by0 bx1 by1 <<<"$($pixels "$shot" "$screen_width" box 255 255 244 "$win_x" "$win_y" $((win_x + win_w - 1)) $((win_y + win_h - 1)))"
  [ "$bx0" != none ] || fail "no drawing background in the window"
  [ $((bx1 - bx0)) -gt 200 ] && [ $((by1 - by0)) -gt 150 ] || fail "the drawing area $bx0 $by0 $bx1 $by1 is too small"
  for corner in "$((bx0 - 1)) $((by0 - 1))" "$((bx1 + 1)) $((by0 - 1))" "$((bx0 - 1)) $((by1 + 1))" "$((bx1 + 1)) $((by1 + 1))" "$((bx0 + 5)) $((by0 - 1))" "$((bx0 - 1)) $((by0 + 5))"; do
    [ "$(pixel $corner)" = "0 0 0" ] || fail "the frame at $corner is $(pixel $corner)"
  done
  [ "$xmin" -gt "$bx0" ] && [ "$xmax" -lt "$bx1" ] && [ "$ymin" -gt "$by0" ] && [ "$ymax" -lt "$by1" ] ||
    fail "the outline $xmin $ymin $xmax $ymax is not inside the drawing area $bx0 $by0 $bx1 $by1"
  [ "$(pixel "$centre_x" "$centre_y")" = "255 255 244" ] || fail "inside the outline: $(pixel "$centre_x" "$centre_y")"
  [ $((xmax - xmin)) -gt $((2 * (ymax - ymin) - 3)) ] && [ $((xmax - xmin)) -lt $((2 * (ymax - ymin) + 3)) ] ||
    fail "the outline $xmin $ymin $xmax $ymax is not twice as wide as high"
  ;;
wheel_zoom)
  width=$((xmax - xmin))
  xdotool mousemove "$centre_x" "$centre_y"
  sleep 1
  xdotool click 4
  sleep 1
  read -r xmin1 ymin1 xmax1 ymax1 <<<"$(outline)"
  expected=$(awk -v w="$width" 'BEGIN { printf "%d", w / 1.1 + 0.5 }')
  near $((xmax1 - xmin1)) "$expected" 1 || fail "one notch away: width $((xmax1 - xmin1)), expected $expected of $width"
  near $(((xmin1 + xmax1) / 2)) "$centre_x" 1 || fail "the centre moved from $centre_x to $(((xmin1 + xmax1) / 2))"
  near $(((ymin1 + ymax1) / 2)) "$centre_y" 1 || fail "the centre moved from $centre_y to $(((ymin1 + ymax1) / 2))"
  xdotool click 5
  sleep 1
  read -r xmin2 ymin2 xmax2 ymax2 <<<"$(outline)"
  near $((xmax2 - xmin2)) "$width" 1 || fail "one notch back: width $((xmax2 - xmin2)), expected $width"
  ;;
coordinates)
  pointer_x=$((centre_x + 37))
  pointer_y=$((centre_y - 21))
  xdotool mousemove "$pointer_x" "$pointer_y"
  sleep 1
  xdotool key Escape
  sleep 0.5
  xdotool key Return
  sleep 1.5
  dialog=$(xdotool search --onlyvisible --name '^Coordinates$' | head -n 1 || true)
  [ -n "$dialog" ] || fail "no dialog titled 'Coordinates'"
  geometry "$dialog"
  near "$X" $((pointer_x + 10)) 2 && near "$Y" $((pointer_y + 10)) 2 ||
    fail "the dialog stands at $X, $Y; the pointer is at $pointer_x, $pointer_y"
  # The edits are white boxes in the dialog's left half: X and Y, no Z.
  screenshot
  edits=$($pixels "$shot" "$screen_width" runs 255 255 255 $((X + WIDTH * 2 / 5)) "$Y" $((Y + HEIGHT - 1)))
  [ "$edits" -eq 2 ] || fail "$edits edits in the dialog"
  xdotool key Return
  sleep 1
  [ -z "$(xdotool search --onlyvisible --name '^Coordinates$' || true)" ] || fail "OK did not close the dialog"
  ;;
autosave)
  # A click on the outline's left edge selects it, Ctrl+D duplicates it: the drawing is modified.
  xdotool mousemove "$xmin" "$centre_y"
  sleep 0.5
  xdotool click 1
  sleep 0.5
  xdotool key ctrl+d
  wait_for 20 has_window '^\*rect - Quillmar$' || fail "Ctrl+D left the title $(xdotool getwindowname "$window")"
  # After the period (a minute from the start) exactly one autosave file of it, naming the
  # drawing's absolute path on its first line, the model after it.
  autosaves=$HOME/Documents/Quillmar/AutoSave
  autosave_count() { find "$autosaves" -maxdepth 1 -type f 2>/dev/null | wc -l; }
  has_autosave() { [ "$(autosave_count)" -ge 1 ]; }
  wait_for 100 has_autosave || fail "no autosave file after the period"
  sleep 1
  [ "$(autosave_count)" -eq 1 ] || fail "$(autosave_count) autosave files: $(ls "$autosaves")"
  file=$(find "$autosaves" -maxdepth 1 -type f)
  [ "$(head -n 1 "$file")" = "\"$work/rect.riro\"" ] || fail "the autosave's first line is $(head -n 1 "$file")"
  [ "$(sed -n 2p "$file")" = "#FILEVERSION 2" ] || fail "no model after the first line"
  # SIGTERM asks whether to save the drawing; No drops it with its autosave.
  kill -s TERM "$pid"
  wait_for 20 has_window '^Quillmar$' || fail "no question about the modified drawing"
  question=$(window_named '^Quillmar$')
  xdotool windowactivate --sync "$question" 2>/dev/null || xdotool windowfocus --sync "$question"
  xdotool key --window "$question" n
  has_exited() { ! kill -0 "$pid" 2>/dev/null; }
  wait_for 30 has_exited || fail "the program did not end after No"
  status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "exit status $status"
  [ ! -e "$autosaves" ] || fail "the AutoSave folder is left: $(ls -A "$autosaves")"
  [ "$(cut -f 1 "$QUILLMAR_MESSAGE_LOG" | grep -cE '^[0-9]+$')" -eq 1 ] && grep -q '^8791	' "$QUILLMAR_MESSAGE_LOG" ||
    fail "messages other than the question: $(cat "$QUILLMAR_MESSAGE_LOG")"
  echo "PASS ($case_name)"
  exit 0
  ;;
clipboard_between_copies)
  # A click on the outline's left edge selects it and Ctrl+C copies it: the desktop's clipboard
  # offers the native text (as plain text too) and DXF. A second running copy of the program
  # pastes the same objects with Ctrl+V, and Ctrl+S saves them into its drawing.
  xdotool mousemove "$xmin" "$centre_y"
  sleep 0.5
  xdotool click 1
  sleep 0.5
  xdotool key ctrl+c
  sleep 1
  targets=$(xclip -selection clipboard -t TARGETS -o)
  for type in text/plain application/x-quillmar-model application/dxf; do
    grep -qx "$type" <<<"$targets" || fail "the clipboard offers no $type: $targets"
  done
  [ "$(xclip -selection clipboard -t text/plain -o | head -c 7 | od -An -c | tr -d ' ')" = '\n#BEGIN' ] ||
    fail "the plain text starts with $(xclip -selection clipboard -t text/plain -o | head -c 20 | od -An -c)"
  paths() { grep -c '^ *name "Rechteck"$' "$work/b.riro" || true; }
  cp "$fixture" "$work/b.riro"
  [ "$(paths)" -eq 1 ] || fail "the second drawing starts with $(paths) outlines"
  "$program" "$work/b.riro" &
  second=$!
  wait_for 30 has_window '^b - Quillmar$' || fail "no window titled 'b - Quillmar'"
  sleep 1
  window_b=$(window_named '^b - Quillmar$')
  xdotool windowactivate --sync "$window_b" 2>/dev/null || xdotool windowfocus --sync "$window_b"
  xdotool key --delay 300 ctrl+v
  wait_for 20 has_window '^\*b - Quillmar$' || fail "Ctrl+V left the title $(xdotool getwindowname "$window_b")"
  xdotool key --delay 300 ctrl+s
  wait_for 20 has_window '^b - Quillmar$' || fail "Ctrl+S left the title $(xdotool getwindowname "$window_b")"
  [ "$(paths)" -eq 2 ] || fail "$(paths) outlines named Rechteck in the second drawing after the paste"
  kill -s TERM "$second"
  status=0
  wait "$second" || status=$?
  second=
  [ "$status" -eq 0 ] || fail "the second copy's exit status $status"
  ;;
*)
  fail "no such case"
  ;;
esac

kill -s TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status"
[ ! -e "$QUILLMAR_MESSAGE_LOG" ] || fail "unexpected messages: $(cat "$QUILLMAR_MESSAGE_LOG")"
echo "PASS ($case_name)"
