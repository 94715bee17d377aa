#!/usr/bin/env bash
# The palette of the started program, under its own X server (tests/app/OwnXServer.sh), judged by screenshot
# pixels: its buttons show their pictures (the pictures' blue, which no lettered stand-in has)
# and hovering a tool button brings up its tooltip, in the language of the case:
#   PaletteProgramTest.sh english|german PROGRAM PYTHON SCREEN_PIXELS
source "$(dirname "$0")/../ProgramSession.sh" "$1"
program=$2
pixels="$3 $4"

case $case_name in
english) language=1033 ;;
german) language=1031 ;;
*) fail "unknown case" ;;
esac
mkdir -p "$HOME/.config/Quillmar"
printf '[General]\nLanguage=%s\nToolbox=0\n' "$language" >"$HOME/.config/Quillmar/Quillmar.conf"

use_screenshots

start_program "$program"
pid=$!
wait_for_window 'Quillmar'
eval "$(xdotool getwindowgeometry --shell "$window")"
win_x=$X win_y=$Y win_w=$WIDTH

# The pictures' blue (#1f6fd0) within the window's top 320 rows, once the palette has painted.
pictures=none
pictures_drawn() {
  screenshot
  pictures=$($pixels "$shot" "$screen_width" box 31 111 208 "$win_x" "$win_y" $((win_x + win_w - 1)) $((win_y + 319)))
  seen="blue of the pictures: $pictures"
  [ "$pictures" != none ]
}
wait_until 60 "the palette's pictures" pictures_drawn
read -r blue_x0 blue_y0 blue_x1 blue_y1 <<<"$pictures"
# Pictures across the palette, not one stray pixel.
[ $((blue_x1 - blue_x0)) -gt 200 ] && [ $((blue_y1 - blue_y0)) -gt 60 ] ||
  fail "the pictures' blue covers only $pictures"

# Hovering a picture shows a tooltip: a window of its own over the palette. Tooltips show in the
# active window only.
focus_window "$window"
windows_now() { xdotool search --onlyvisible --name '' 2>/dev/null | sort; }
before=$(windows_now)
# The lowest row of blue is a button of the shown page; its first blue pixel lies on that button.
row=$($pixels "$shot" "$screen_width" box 31 111 208 "$win_x" "$blue_y1" $((win_x + win_w - 1)) "$blue_y1")
read -r hover_x _ <<<"$row"
xdotool mousemove "$hover_x" "$blue_y1"
tooltip=
tooltip_shown() {
  tooltip=$(comm -13 <(echo "$before") <(windows_now) | head -n 1)
  seen="new windows: ${tooltip:-none}"
  [ -n "$tooltip" ]
}
wait_until 30 "the tooltip of the button at $hover_x,$blue_y1" tooltip_shown
eval "$(xdotool getwindowgeometry --shell "$tooltip")"
# The tooltip holds a line of text: wider than high, and near the pointer.
[ "$WIDTH" -gt "$HEIGHT" ] || fail "the tooltip is ${WIDTH}x$HEIGHT"
[ $((Y - blue_y1)) -lt 80 ] && [ $((Y - blue_y1)) -gt -80 ] || fail "the tooltip is at $X,$Y"
stop_program "$pid"
echo "PASS ($case_name)"
